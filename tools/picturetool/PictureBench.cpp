/*
 * Finds the JPEG files under a folder, sorts them, and times reading and decoding each one
 * separately. The best times of a picture go into its printed line and into the running totals,
 * from which the closing summary computes throughput. An exception from one picture is turned into
 * an error line and a count, and the loop moves on to the next.
 */
#include "tools/picturetool/PictureBench.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Errors.h"
#include "tools/picturetool/JpegCodec.h"

namespace tessera::tools {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool IsJpeg(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg";
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::Error("can't open the file");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The values must match the pattern's conversions, so strings are passed as c_str() and sizes use
// %zu. A line longer than 511 characters is cut off.
std::string Format(const char* pattern, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

}  // namespace

int PictureBench::Run(const fs::path& folder, int repeat, std::ostream& out, std::ostream& err) {
    // With an error code, a missing path simply counts as not a folder. The recursive walk below
    // has no such argument and throws instead, which ends the whole run.
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        err << "picturetool: " << folder.string() << ": not a folder\n";
        return 1;
    }
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsJpeg(entry.path())) {
            pictures.push_back(entry.path());
        }
    }
    std::sort(pictures.begin(), pictures.end());
    if (pictures.empty()) {
        err << "picturetool: " << folder.string() << ": no JPEG pictures found\n";
        return 1;
    }

    out << Format("%-36s %11s %10s %9s %10s %8s\n", "picture", "size", "bytes", "read ms", "decode ms",
                  "MP/s");
    int failures = 0;
    int decoded = 0;
    double totalMegapixels = 0;
    double totalBytes = 0;
    double totalRead = 0;
    double totalDecode = 0;
    for (const fs::path& path : pictures) {
        const std::string name = fs::relative(path, folder).string();
        try {
            // Starting at the largest double lets the first run replace both values. This relies
            // on repeat being at least 1, which the command line check ensures.
            double bestRead = std::numeric_limits<double>::max();
            double bestDecode = std::numeric_limits<double>::max();
            JpegCodec::Decoded picture;
            std::size_t bytes = 0;
            for (int run = 0; run < repeat; ++run) {
                const Clock::time_point start = Clock::now();
                const std::vector<std::uint8_t> data = ReadBytes(path);
                // This one time point ends the read and starts the decode, so no time falls
                // between the two measurements.
                const Clock::time_point read = Clock::now();
                picture = JpegCodec::Decode(data);
                const Clock::time_point done = Clock::now();
                bytes = data.size();
                // The two minimums are kept independently, so the best read and the best decode
                // may come from different runs.
                bestRead = std::min(bestRead, Milliseconds(read - start));
                bestDecode = std::min(bestDecode, Milliseconds(done - read));
            }
            // For example, 1600 x 1200 is 1.92 megapixels, and a best decode of 10 ms gives 1.92 /
            // 0.010 = 192 MP/s.
            const double megapixels = static_cast<double>(picture.Width) * picture.Height / 1e6;
            const std::string size = std::to_string(picture.Width) + "x" + std::to_string(picture.Height);
            out << Format("%-36s %11s %10zu %9.2f %10.2f %8.1f\n", name.c_str(), size.c_str(), bytes,
                          bestRead, bestDecode, megapixels / (bestDecode / 1000.0));
            // Reached only when all runs of this picture succeeded, so a picture that throws adds
            // nothing to the totals.
            ++decoded;
            totalMegapixels += megapixels;
            totalBytes += static_cast<double>(bytes);
            totalRead += bestRead;
            totalDecode += bestDecode;
        } catch (const std::exception& e) {
            err << "picturetool: " << path.string() << ": " << e.what() << "\n";
            ++failures;
        }
    }
    // If every picture failed, both time totals are still 0, and the conditions print 0.0 instead
    // of dividing by zero.
    out << Format(
        "total: %d pictures, %.1f MP, %.2f MB, read %.1f ms, decode %.1f ms, %.1f MP/s decode, %.1f MP/s "
        "read+decode\n",
        decoded, totalMegapixels, totalBytes / 1e6, totalRead, totalDecode,
        totalDecode > 0 ? totalMegapixels / (totalDecode / 1000.0) : 0.0,
        totalDecode + totalRead > 0 ? totalMegapixels / ((totalDecode + totalRead) / 1000.0) : 0.0);
    if (failures > 0) {
        out << "failed: " << failures << " pictures\n";
    }
    return failures;
}

}  // namespace tessera::tools
