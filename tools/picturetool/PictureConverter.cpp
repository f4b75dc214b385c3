/*
 * Loads each source picture, works out its reduced size, resamples it if needed, encodes it as
 * JPEG and puts the bytes in place through a temporary file. The folder run calls the single-file
 * conversion for each source, in sorted order, and turns its exceptions into error lines and a
 * failure count. The two settings are checked once at construction and don't change afterwards, so
 * every picture of a run gets the same treatment.
 */
#include "tools/picturetool/PictureConverter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Errors.h"
#include "tools/picturetool/AreaResampler.h"
#include "tools/picturetool/JpegCodec.h"
#include "tools/picturetool/PictureLoader.h"

namespace tessera::tools {
namespace fs = std::filesystem;

namespace {

void WriteFileAtomically(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    // The temporary file sits beside the target, which keeps the rename within one folder.
    fs::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check flushes the buffered bytes, so an error that appears only then,
        // such as a full disk, is still noticed.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw engine::Error(target.string() + ": can't write the file");
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw engine::Error(target.string() + ": can't write the file: " + error.message());
    }
}

}  // namespace

PictureConverter::PictureConverter(int longestSide, int quality)
    : _longestSide(longestSide), _quality(quality) {
    if (longestSide < 1) {
        throw engine::ArgumentOutOfRangeError("longestSide", std::to_string(longestSide),
                                              "The longest side must be at least 1 pixel.");
    }
    // The encoder makes the same check, but failing here stops a bad setting before any picture is
    // loaded.
    if (quality < 1 || quality > 100) {
        throw engine::ArgumentOutOfRangeError("quality", std::to_string(quality),
                                              "The quality must be 1 to 100.");
    }
}

std::pair<int, int> PictureConverter::FitLongestSide(int width, int height, int longestSide) {
    const int longest = std::max(width, height);
    if (longest <= longestSide) {
        return {width, height};
    }
    // For example, 4000 x 3000 with a limit of 1600 has a scale of 0.4 and becomes 1600 x 1200.
    const double scale = static_cast<double>(longestSide) / longest;
    // A very thin picture could round to nothing: 5000 x 1 at a limit of 1600 gives 0.32, which
    // rounds to 0 and is raised to 1.
    const auto fit = [&](int side) { return std::max(1, static_cast<int>(std::lround(side * scale))); };
    return width >= height ? std::pair{longestSide, fit(height)} : std::pair{fit(width), longestSide};
}

PictureConverter::Result PictureConverter::ConvertFile(const fs::path& source, const fs::path& target) const {
    const Picture original = PictureLoader::Load(source);
    const auto [width, height] = FitLongestSide(original.Width, original.Height, _longestSide);
    const Picture shrunk = width == original.Width && height == original.Height
                               ? original
                               : AreaResampler::Resample(original, width, height);
    // Loading, resampling and encoding all finish in memory before the target is touched, so a
    // failure in any of them leaves an existing target as it was.
    const std::vector<std::uint8_t> bytes = JpegCodec::Encode(shrunk, _quality);
    WriteFileAtomically(target, bytes);
    return {original.Width, original.Height, width, height, bytes.size()};
}

int PictureConverter::ConvertFolder(const fs::path& sourceDir, const fs::path& outDir, std::ostream& out,
                                    std::ostream& err) const {
    std::error_code error;
    if (!fs::is_directory(sourceDir, error)) {
        err << "picturetool: " << sourceDir.string() << ": not a folder\n";
        return 1;
    }
    fs::create_directories(outDir, error);
    if (error) {
        err << "picturetool: " << outDir.string() << ": can't create the folder: " << error.message() << "\n";
        return 1;
    }
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir)) {
        if (entry.is_regular_file() && PictureLoader::IsSupported(entry.path())) {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());

    int failures = 0;
    // Holds the output names already claimed in this run, because sources that differ only in
    // extension lead to the same target.
    std::set<std::string> written;
    for (const fs::path& source : sources) {
        const fs::path target = outDir / (source.stem().string() + ".jpg");
        // With a.jpg and a.png, a.jpg sorts first and claims the name, and a.png is reported as a
        // failure. The name is claimed before the conversion, so it stays taken even if that
        // conversion fails.
        if (!written.insert(target.filename().string()).second) {
            err << "picturetool: " << source.string() << ": another picture already makes " << target.string()
                << "\n";
            ++failures;
            continue;
        }
        try {
            const Result result = ConvertFile(source, target);
            out << source.filename().string() << ": " << result.SourceWidth << "x" << result.SourceHeight
                << " -> " << target.string() << " " << result.Width << "x" << result.Height << ", "
                << result.Bytes << " bytes\n";
        } catch (const std::exception& e) {
            // Any failure, memory included, costs this picture only.
            err << "picturetool: " << source.string() << ": " << e.what() << "\n";
            ++failures;
        }
    }
    // Each source adds at most one failure, so this unsigned subtraction can't wrap around.
    out << "converted " << (sources.size() - static_cast<std::size_t>(failures)) << " of " << sources.size()
        << " pictures\n";
    return failures;
}

}  // namespace tessera::tools
