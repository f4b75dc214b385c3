#pragma once
// Limits of the picture fetcher that are settings rather than design data.
#include <cstdint>

namespace tessera::content {

struct LevelImageServiceOptions {
    // A JPEG whose header declares more pixels than this is refused before its pixels are
    // allocated: a broken or hostile file must not take the memory of the device.
    std::int64_t MaxPicturePixels = std::int64_t{8192} * 8192;

    // "PictureMaxPixels" from the build's settings, else the default above.
    static LevelImageServiceOptions FromSettings();
};

}  // namespace tessera::content
