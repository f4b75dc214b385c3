#pragma once
// Reads a source picture (JPEG, PNG, WebP) from disk into RGBA. Transparent parts are laid over white,
// because a level picture has no transparency and black holes would look like damage.
#include <filesystem>

#include "tools/picturetool/Picture.h"

namespace tessera::tools {

class PictureLoader {
public:
    // Throws tessera::engine::Error naming the file and the reason when it can't be read.
    static Picture Load(const std::filesystem::path& path);
    // True for the file name endings the loader reads.
    static bool IsSupported(const std::filesystem::path& path);
};

}  // namespace tessera::tools
