/*
 * Decodes a JPEG held in memory into RGBA pixels with TurboJPEG. The header is read first, so the
 * size is checked before memory is taken for the pixels, and a failure at each step throws
 * engine::Error.
 */
#include "platform/ads/HouseAdPicture.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

#include "engine/runtime/Errors.h"

namespace tessera::platform {

namespace {
// Lets the unique_ptr free the handle on the throwing paths too.
struct DecompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
}  // namespace

HouseAdPicture HouseAdPicture::Decode(const std::vector<std::uint8_t>& jpeg) {
    std::unique_ptr<void, DecompressorCloser> handle(tjInitDecompress());
    if (!handle) {
        throw engine::Error("TurboJPEG can't make a decompressor");
    }
    HouseAdPicture picture;
    int subsampling = 0;
    int colorspace = 0;
    const auto size = static_cast<unsigned long>(jpeg.size());
    if (tjDecompressHeader3(handle.get(), jpeg.data(), size, &picture.Width, &picture.Height, &subsampling,
                            &colorspace) != 0) {
        throw engine::Error(std::string("the picture is not a JPEG: ") + tjGetErrorStr2(handle.get()));
    }
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > MaximumSide || picture.Height > MaximumSide) {
        throw engine::Error("the picture is " + std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
                            ", larger than " + std::to_string(MaximumSide) + " on a side");
    }
    // Four bytes a pixel: 800x600 takes 1,920,000. The cast comes first so that the product is
    // computed in size_t.
    picture.Rgba.resize(static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    // The pitch of 0 means rows without padding, which fits the buffer's size; the flag stores the
    // bottom row first.
    if (tjDecompress2(handle.get(), jpeg.data(), size, picture.Rgba.data(), picture.Width, 0, picture.Height,
                      TJPF_RGBA, TJFLAG_BOTTOMUP) != 0) {
        throw engine::Error(std::string("the picture is damaged: ") + tjGetErrorStr2(handle.get()));
    }
    return picture;
}

}  // namespace tessera::platform
