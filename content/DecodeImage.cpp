/*
 * Ties a TurboJPEG decompressor's lifetime to the picture decoded with it. The destructor and move
 * assignment both release through Dispose(), and a move leaves the source without a decompressor,
 * so one handle is destroyed once.
 */
#include "content/DecodeImage.h"

#include <turbojpeg.h>

#include <utility>

namespace tessera::content {

DecodeImage::DecodeImage(std::vector<std::uint8_t> data, engine::Vector2Int size, void* decoder)
    : Data(std::move(data)), Size(size), _tjDecompressor(decoder) {}

DecodeImage::DecodeImage(std::vector<std::uint8_t> data, int width, int height, void* decoder)
    : DecodeImage(std::move(data), engine::Vector2Int{width, height}, decoder) {}

DecodeImage::~DecodeImage() {
    Dispose();
}

DecodeImage::DecodeImage(DecodeImage&& other) noexcept
    : Data(std::move(other.Data)),
      Size(other.Size),
      _tjDecompressor(std::exchange(other._tjDecompressor, nullptr)) {}

DecodeImage& DecodeImage::operator=(DecodeImage&& other) noexcept {
    if (this != &other) {
        // Releases this record's own decompressor before the pointer is overwritten, which would
        // leak it. The self-check above keeps a self-assignment from destroying the handle it is
        // about to keep.
        Dispose();
        Data = std::move(other.Data);
        Size = other.Size;
        _tjDecompressor = std::exchange(other._tjDecompressor, nullptr);
    }
    return *this;
}

void DecodeImage::Dispose() {
    if (_tjDecompressor != nullptr) {
        tjDestroy(static_cast<tjhandle>(_tjDecompressor));
        _tjDecompressor = nullptr;
    }
}

}  // namespace tessera::content
