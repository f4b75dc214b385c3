/*
 * Runs every supported picture under a folder through the same load and size calculation as a
 * conversion, then encodes and decodes the shrunk result once for each quality. File size and PSNR
 * are added up in one row per quality, at the same index as in the list of qualities. After the
 * last picture the sums are divided into averages and printed as a table. A source that throws is
 * reported and counted, and the run goes on.
 */
#include "tools/picturetool/QualitySurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "engine/runtime/Errors.h"
#include "tools/picturetool/AreaResampler.h"
#include "tools/picturetool/JpegCodec.h"
#include "tools/picturetool/PictureConverter.h"
#include "tools/picturetool/PictureLoader.h"

namespace tessera::tools {
namespace fs = std::filesystem;

namespace {

// Peak signal-to-noise ratio of the decoded (bottom-up RGBX) picture against the original (top-down RGBA).
double Psnr(const Picture& original, const JpegCodec::Decoded& decoded) {
    double squared = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(original.Width) * 4;
    for (int y = 0; y < original.Height; ++y) {
        const std::uint8_t* a = original.Rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        // The decoded rows run the other way, so row y is compared with its mirror: in a picture 3
        // rows high, row 0 pairs with row 2. Both pictures must have the same size, because the
        // original's dimensions are used for both.
        const std::uint8_t* b =
            decoded.Rgbx.data() + static_cast<std::size_t>(original.Height - 1 - y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            // Only the three colour bytes count; the fourth is alpha on one side and filler on the
            // other.
            for (std::size_t c = 0; c < 3; ++c) {
                const double d = static_cast<double>(a[i + c]) - b[i + c];
                squared += d * d;
            }
        }
    }
    const double mean = squared / (static_cast<double>(original.Width) * original.Height * 3);
    // An average squared error of 1 gives 10 * log10(65025), about 48.13 dB. Identical pictures
    // would divide by zero, so they get a fixed 99, which keeps the averages finite.
    return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

struct Row {
    double Bytes = 0;
    double PsnrSum = 0;
    // Starts at the largest double so that the first measured picture replaces it.
    double PsnrMin = std::numeric_limits<double>::max();
};

}  // namespace

int QualitySurvey::Run(const fs::path& sourceDir, int longestSide, const std::vector<int>& qualities,
                       std::ostream& out, std::ostream& err) {
    std::vector<fs::path> sources;
    std::error_code error;
    if (!fs::is_directory(sourceDir, error)) {
        err << "picturetool: " << sourceDir.string() << ": not a folder\n";
        return 1;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceDir)) {
        if (PictureLoader::IsSupported(entry.path()) && fs::is_regular_file(entry.path())) {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());

    std::vector<Row> rows(qualities.size());
    int failures = 0;
    int measured = 0;
    double megapixels = 0;
    for (const fs::path& source : sources) {
        try {
            const Picture original = PictureLoader::Load(source);
            const auto [width, height] =
                PictureConverter::FitLongestSide(original.Width, original.Height, longestSide);
            const Picture shrunk = AreaResampler::Resample(original, width, height);
            for (std::size_t q = 0; q < qualities.size(); ++q) {
                const std::vector<std::uint8_t> bytes = JpegCodec::Encode(shrunk, qualities[q]);
                // Decoding applies the game's pixel limit, so a longest side that lets a picture
                // exceed it makes that picture a failure here.
                const double psnr = Psnr(shrunk, JpegCodec::Decode(bytes));
                rows[q].Bytes += static_cast<double>(bytes.size());
                rows[q].PsnrSum += psnr;
                rows[q].PsnrMin = std::min(rows[q].PsnrMin, psnr);
            }
            megapixels += width * static_cast<double>(height) / 1e6;
            ++measured;
        } catch (const std::exception& e) {
            err << "picturetool: " << source.string() << ": " << e.what() << "\n";
            ++failures;
        }
    }
    // This also covers a folder without any supported picture, and it keeps the averages below
    // from dividing by zero.
    if (measured == 0) {
        err << "picturetool: " << sourceDir.string() << ": no picture could be measured\n";
        // At least 1 is returned, so that a run which measured nothing isn't taken for a success.
        return std::max(failures, 1);
    }
    char line[256];
    std::snprintf(line, sizeof line, "%d pictures, longest side %d, %.1f MP in all\n", measured, longestSide,
                  megapixels);
    out << line;
    std::snprintf(line, sizeof line, "%8s %14s %12s %12s %12s\n", "quality", "KB a picture", "bits/pixel",
                  "mean PSNR dB", "min PSNR dB");
    out << line;
    for (std::size_t q = 0; q < qualities.size(); ++q) {
        // Bits per pixel relate the size to the area: 240,000 bytes over 1.92 megapixels are
        // 1,920,000 bits, or 1.00 bit per pixel.
        std::snprintf(line, sizeof line, "%8d %14.1f %12.2f %12.2f %12.2f\n", qualities[q],
                      rows[q].Bytes / measured / 1024.0, rows[q].Bytes * 8 / (megapixels * 1e6),
                      rows[q].PsnrSum / measured, rows[q].PsnrMin);
        out << line;
    }
    return failures;
}

}  // namespace tessera::tools
