#include "engine/render/Texture.h"

#include <cstring>

#include "engine/render/detail/StbImage.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"

namespace tessera::engine {

namespace {
// Textures are made and destroyed on the main thread only.
int g_liveCount = 0;
std::size_t g_liveBytes = 0;
std::uint32_t g_nextId = 1;
}  // namespace

int Texture::LiveCount() {
    return g_liveCount;
}
std::size_t Texture::LiveMemoryBytes() {
    return g_liveBytes;
}

void Texture::CheckSize(int width, int height, std::size_t bytes) {
    if (width <= 0) {
        throw ArgumentOutOfRangeError("width", std::to_string(width), "A texture needs a positive width.");
    }
    if (height <= 0) {
        throw ArgumentOutOfRangeError("height", std::to_string(height), "A texture needs a positive height.");
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes != expected) {
        throw ArgumentOutOfRangeError("rgba", std::to_string(bytes),
                                      "A " + std::to_string(width) + "x" + std::to_string(height) +
                                          " RGBA8 texture needs " + std::to_string(expected) + " bytes.");
    }
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options)
    : _keepPixels(options.KeepPixels), _id(g_nextId++) {
    CheckSize(width, height, rgba.size());
    _desc = {width, height, options.Filter, options.Wrap};
    _pixels = std::move(rgba);
    ++g_liveCount;
    g_liveBytes += MemoryBytes();
}

Texture::~Texture() {
    Destroy();
}

std::unique_ptr<Texture> Texture::Load(std::string_view path, TextureOptions options) {
    const auto file = Resources::Find(path, {".png"});
    if (!file) {
        throw AssetNotFoundError("Texture not found: " + std::string(path));
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    if (!detail::ReadImage(file->string(), width, height, rgba)) {
        throw Error("Can't decode texture " + file->string());
    }
    // Image files come top row first; textures want the bottom row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    auto texture = std::make_unique<Texture>(width, height, std::move(rgba), options);
    texture->Name = std::string(path);
    return texture;
}

std::size_t Texture::MemoryBytes() const {
    return _destroyed ? 0
                      : static_cast<std::size_t>(_desc.Width) * static_cast<std::size_t>(_desc.Height) * 4;
}

void Texture::SetFilter(TextureFilter filter) {
    _desc.Filter = filter;
    _dirty = true;
}

void Texture::SetWrap(TextureWrap wrap) {
    _desc.Wrap = wrap;
    _dirty = true;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (_destroyed) {
        throw Error("Texture::SetPixels(): texture " + Name + " was destroyed");
    }
    CheckSize(width, height, rgba.size());
    g_liveBytes -= MemoryBytes();
    _desc.Width = width;
    _desc.Height = height;
    _pixels = std::move(rgba);
    g_liveBytes += MemoryBytes();
    _dirty = true;
}

void Texture::Destroy() {
    if (_destroyed) {
        return;
    }
    ReleaseDevice();
    --g_liveCount;
    g_liveBytes -= MemoryBytes();
    _destroyed = true;
    _pixels.clear();
    _pixels.shrink_to_fit();
}

void Texture::ReleaseDevice() {
    if (_handle != 0) {
        if (IRenderDevice* device = IRenderDevice::FromSerial(_deviceSerial)) {
            device->DestroyTexture(_handle);
        }
    }
    _handle = 0;
    _deviceSerial = 0;
}

DeviceHandle Texture::Upload(IRenderDevice& device) {
    if (_destroyed) {
        return 0;
    }
    if (_handle != 0 && _deviceSerial == device.Serial() && !_dirty) {
        return _handle;
    }
    if (_pixels.empty()) {
        // Already handed to another device without keeping the texels, or only a parameter changed.
        if (_handle != 0 && _deviceSerial == device.Serial()) {
            device.UpdateTexture(_handle, _desc, nullptr);
            _dirty = false;
            return _handle;
        }
        return 0;
    }
    if (_handle != 0 && _deviceSerial == device.Serial()) {
        device.UpdateTexture(_handle, _desc, _pixels.data());
    } else {
        ReleaseDevice();
        _handle = device.CreateTexture(_desc, _pixels.data());
        _deviceSerial = device.Serial();
    }
    _dirty = false;
    if (!_keepPixels) {
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
    return _handle;
}

std::unique_ptr<Texture> Texture::LoadResource(std::string_view path) {
    try {
        return Load(path);
    } catch (const AssetNotFoundError&) {
        return nullptr;
    }
}

}  // namespace tessera::engine
