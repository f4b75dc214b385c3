#pragma once
// Times loading level pictures the way the game does: the file's bytes read whole, then TurboJPEG
// reads the header and decodes the full picture as RGBX, bottom row first. Prints a line per picture
// and the totals, with decode throughput in megapixels per second.
#include <filesystem>
#include <iosfwd>

namespace tessera::tools {

class PictureBench {
public:
    // Every .jpg/.jpeg under folder (subfolders too, in path order), each read and decoded `repeat`
    // times with the fastest run kept. Bad files are reported on err and skipped; returns their count,
    // or 1 when the folder holds no picture at all.
    static int Run(const std::filesystem::path& folder, int repeat, std::ostream& out, std::ostream& err);
};

}  // namespace tessera::tools
