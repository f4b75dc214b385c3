#pragma once
// Limits of the picture fetcher that are settings rather than design data.
#include <cstddef>
#include <cstdint>

namespace tessera::content {

struct LevelImageServiceOptions {
    // A JPEG whose header declares more pixels than this is refused before its pixels are
    // allocated: a broken or hostile file must not take the memory of the device. The shipped
    // pictures are at most 1600 pixels long; at 4096 x 4096 the pixels of a picture that then fails
    // to decode still cost 64 MB.
    std::int64_t MaxPicturePixels = std::int64_t{4096} * 4096;
    // Texel bytes all loading pictures together may copy to the render device in one frame when
    // it has no upload thread (at least one row of one picture always goes): a quarter of a
    // 1024 x 768 picture.
    std::size_t UploadBytesPerFrame = std::size_t{768} * 1024;

    // "PictureMaxPixels" and "PictureUploadBytesPerFrame" from the build's settings, else the
    // defaults above.
    static LevelImageServiceOptions FromSettings();
};

}  // namespace tessera::content
