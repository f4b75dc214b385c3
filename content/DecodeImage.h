#pragma once
// One decoded level picture: RGBX pixels, bottom row first, rows of exactly width * 4 bytes, and
// the TurboJPEG decompressor that produced them, which the record owns until Dispose().
#include <cstdint>
#include <vector>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Vector.h"

namespace tessera::content {

// A picture that TurboJPEG could not read, or one too large to accept; the message is the
// library's own text (or says which limit was passed).
class PictureDecodeError : public engine::Error {
public:
    using Error::Error;
};

class DecodeImage {
public:
    DecodeImage(std::vector<std::uint8_t> data, engine::Vector2Int size, void* decoder);
    DecodeImage(std::vector<std::uint8_t> data, int width, int height, void* decoder);
    ~DecodeImage();
    DecodeImage(DecodeImage&& other) noexcept;
    DecodeImage& operator=(DecodeImage&& other) noexcept;
    DecodeImage(const DecodeImage&) = delete;
    DecodeImage& operator=(const DecodeImage&) = delete;

    std::vector<std::uint8_t> Data;
    engine::Vector2Int Size;

    // Releases the decompressor, if there is one; safe to call again.
    void Dispose();
    bool HasDecoder() const { return _tjDecompressor != nullptr; }

private:
    void* _tjDecompressor;
};

}  // namespace tessera::content
