#pragma once
// Converts source pictures into level JPEGs: shrinks them so the longest side is at most the given
// size (never enlarging), then encodes with TurboJPEG. A folder run keeps going past bad files.
#include <filesystem>
#include <iosfwd>
#include <utility>

namespace tessera::tools {

class PictureConverter {
public:
    // The quality measured as the best trade-off for level pictures (see the tool's usage text).
    static constexpr int DefaultQuality = 85;
    static constexpr int DefaultLongestSide = 1600;

    struct Result {
        int SourceWidth = 0;
        int SourceHeight = 0;
        int Width = 0;
        int Height = 0;
        std::uintmax_t Bytes = 0;
    };

    PictureConverter(int longestSide, int quality);

    // The size that keeps the aspect ratio with the longest side at most longestSide.
    static std::pair<int, int> FitLongestSide(int width, int height, int longestSide);

    // Writes target through a temporary file, so a failed run never leaves half a picture behind.
    // Throws with the reason on failure (ConvertFolder names the source).
    Result ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target) const;

    // Converts every supported picture directly in sourceDir into outDir/<name>.jpg, in name order,
    // one line per picture on out and per failure on err. Returns the number of failures.
    int ConvertFolder(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir,
                      std::ostream& out, std::ostream& err) const;

private:
    int _longestSide;
    int _quality;
};

}  // namespace tessera::tools
