#include "tools/picturetool/JpegCodec.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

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
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(handle.get(), picture.Rgba.data(), picture.Width, 0, picture.Height,
                                   TJPF_RGBA, &buffer, &size, TJSAMP_420, quality, 0);
    if (result != 0) {
        const std::string reason = Reason(handle.get());
        tjFree(buffer);
        throw engine::Error("TurboJPEG: can't encode: " + reason);
    }
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    tjFree(buffer);
    return bytes;
}

JpegCodec::Decoded JpegCodec::Decode(const std::vector<std::uint8_t>& bytes) {
    Handle handle(tjInitDecompress());
    if (!handle) {
        throw engine::Error("TurboJPEG: can't create a decompressor");
    }
    Decoded decoded;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                            &decoded.Width, &decoded.Height, &subsampling, &colorspace) != 0) {
        throw engine::Error("not a JPEG picture: " + Reason(handle.get()));
    }
    decoded.Rgbx.resize(static_cast<std::size_t>(decoded.Width) * decoded.Height * 4);
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                      decoded.Rgbx.data(), decoded.Width, 0, decoded.Height, TJPF_RGBX,
                      TJFLAG_BOTTOMUP) != 0) {
        // Warnings too (a truncated file): a level picture that only half decodes is a broken upload.
        throw engine::Error("damaged JPEG picture: " + Reason(handle.get()));
    }
    return decoded;
}

}  // namespace tessera::tools
