/*
 * Turns an RGBA picture into JPEG bytes by calling TurboJPEG directly, and turns JPEG bytes back
 * into pixels by handing them to the level image service. Only the encoding side holds library
 * resources here: a compressor handle closed by its owner, and an output buffer freed by hand.
 */
#include "tools/picturetool/JpegCodec.h"

#include <turbojpeg.h>

#include <memory>
#include <string>
#include <utility>

#include "content/LevelImageService.h"
#include "content/LevelImageServiceOptions.h"
#include "engine/runtime/Errors.h"

namespace tessera::tools {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string Reason(void* handle) {
    return tjGetErrorStr2(handle);
}

}  // namespace

std::vector<std::uint8_t> JpegCodec::Encode(const Picture& picture, int quality) {
    if (quality < 1 || quality > 100) {
        throw engine::ArgumentOutOfRangeError("quality", std::to_string(quality),
                                              "The quality must be 1 to 100.");
    }
    Handle handle(tjInitCompress());
    if (!handle) {
        throw engine::Error("TurboJPEG: can't create a compressor");
    }
    // Starting from null and size 0 makes TurboJPEG allocate the output itself, so it has to be
    // released with tjFree.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(handle.get(), picture.Rgba.data(), picture.Width, 0, picture.Height,
                                   TJPF_RGBA, &buffer, &size, TJSAMP_420, quality, 0);
    if (result != 0) {
        // Copied into a string first, because TurboJPEG keeps the text inside the handle, which
        // the throw below destroys.
        const std::string reason = Reason(handle.get());
        tjFree(buffer);
        throw engine::Error("TurboJPEG: can't encode: " + reason);
    }
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    tjFree(buffer);
    return bytes;
}

JpegCodec::Decoded JpegCodec::Decode(const std::vector<std::uint8_t>& bytes) {
    const std::int64_t maxPixels = content::LevelImageServiceOptions::FromSettings().MaxPicturePixels;
    content::DecodeImage image = content::LevelImageService::DecodeImage(bytes, maxPixels);
    return Decoded{image.Size.x, image.Size.y, std::move(image.Data)};
}

}  // namespace tessera::tools
