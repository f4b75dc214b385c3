#pragma once
// Reads a source picture (JPEG, PNG, WebP) from disk into RGBA. Transparent parts are laid over white,
// because a level picture has no transparency and black holes would look like damage.
#include <cstdint>
#include <filesystem>

#include "tools/picturetool/Picture.h"

namespace tessera::tools {

class PictureLoader {
public:
    // Sources are meant to be larger than level pictures (a camera's photo), so their limit is the
    // game's old one rather than its PictureMaxPixels: 256 MB of RGBA at most.
    static constexpr std::int64_t MaxSourcePixels = std::int64_t{8192} * 8192;

    // Throws tessera::engine::Error with the reason when it can't be read (callers name the file).
    // A picture whose header declares more than maxPixels pixels is refused before its pixels are
    // allocated.
    static Picture Load(const std::filesystem::path& path, std::int64_t maxPixels = MaxSourcePixels);
    // True for the file name endings the loader reads.
    static bool IsSupported(const std::filesystem::path& path);
};

}  // namespace tessera::tools
