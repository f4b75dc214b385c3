#pragma once
// A house ad's picture, decoded from the JPEG in the bucket on a worker: RGBA texels, bottom row
// first, as a texture takes them.
#include <cstdint>
#include <vector>

namespace tessera::platform {

struct HouseAdPicture {
    // Larger pictures are refused rather than decoded into hundreds of megabytes.
    static constexpr int MaximumSide = 4096;

    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;

    // Throws engine::Error with TurboJPEG's reason when the bytes are not a whole JPEG, or when the
    // picture is larger than MaximumSide.
    static HouseAdPicture Decode(const std::vector<std::uint8_t>& jpeg);
};

}  // namespace tessera::platform
