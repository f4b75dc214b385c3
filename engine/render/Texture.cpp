/*
 * Holds RGBA8 texels and moves them to a render device by one of three routes: whole in Upload(),
 * in bands of rows in UploadPart(), or through BeginBackgroundUpload(), whose result
 * BackgroundUploadDone() takes over. The routes share _handle and _deviceSerial, which tell where
 * the texture lives, and _dirty, which tells that texels or parameters changed since.
 * FinishUpload() ends the first two routes and drops the texels unless they are to be kept. The
 * constructor, SetPixels() and Destroy() keep the live totals in step.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

#include "engine/render/detail/FlipRows.h"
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
    // Widened before multiplying, since a 32768x32768 texture needs 4294967296 bytes, more than a
    // 32-bit int holds.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes != expected) {
        throw ArgumentOutOfRangeError("rgba", std::to_string(bytes),
                                      "A " + std::to_string(width) + "x" + std::to_string(height) +
                                          " RGBA8 texture needs " + std::to_string(expected) + " bytes.");
    }
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options)
    : _keepPixels(options.KeepPixels), _id(g_nextId++) {
    // Checked before the totals change: a constructor that throws gets no destructor call to take
    // them back.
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
    const auto file = Resources::Find(path, {".png", ".jpg"});
    if (!file) {
        throw AssetNotFoundError("Texture not found: " + std::string(path));
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    if (!detail::ReadImage(file->string(), width, height, rgba)) {
        throw Error("Can't decode texture " + file->string());
    }
    // The constructor wants the bottom row first, so the decoded rows are turned over here.
    detail::FlipRows(rgba, width, height);
    auto texture = std::make_unique<Texture>(width, height, std::move(rgba), options);
    texture->Name = std::string(path);
    return texture;
}

std::size_t Texture::MemoryBytes() const {
    // Computed from the size, not from _pixels, so the figure stays the same once the texels have
    // left memory for the device.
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
    // A background upload still under way carries the old texels; if it were left to finish,
    // BackgroundUploadDone() would take its handle as the current one.
    AbandonBackgroundUpload();
    // The old size must be subtracted before _desc changes, and the new one added after.
    g_liveBytes -= MemoryBytes();
    _desc.Width = width;
    _desc.Height = height;
    _pixels = std::move(rgba);
    g_liveBytes += MemoryBytes();
    _dirty = true;
    _uploadedRows = 0;
}

// May be called again, as the destructor does after an explicit call. The bytes come off the total
// before _destroyed is set, because MemoryBytes() gives 0 from then on.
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
    AbandonBackgroundUpload();
    if (_handle != 0) {
        // The device is looked up by serial, not kept as a pointer, so a texture may outlive it;
        // the handle is then just forgotten.
        if (IRenderDevice* device = IRenderDevice::FromSerial(_deviceSerial)) {
            device->DestroyTexture(_handle);
        }
    }
    _handle = 0;
    _deviceSerial = 0;
    _uploadedRows = 0;
}

DeviceHandle Texture::Upload(IRenderDevice& device) {
    // BackgroundUploadDone() is more than a query: it also takes over the handle of a finished
    // upload, which the checks below then see.
    if (_destroyed || !BackgroundUploadDone()) {
        return 0;
    }
    if (IsOnDevice(device) && !_dirty) {
        return _handle;
    }
    if (_uploadedRows > 0 && IsOnDevice(device)) {
        // The largest size_t as the budget makes all remaining rows fit in one band.
        UploadPart(device, static_cast<std::size_t>(-1));
        return _handle;
    }
    if (_pixels.empty()) {
        // Already handed to another device without keeping the texels, or only a parameter changed.
        if (IsOnDevice(device)) {
            device.UpdateTexture(_handle, _desc, nullptr);
            _dirty = false;
            return _handle;
        }
        return 0;
    }
    if (IsOnDevice(device)) {
        device.UpdateTexture(_handle, _desc, _pixels.data());
    } else {
        // Frees the texture on the previous device first, as only one handle is held at a time.
        ReleaseDevice();
        _handle = device.CreateTexture(_desc, _pixels.data());
        _deviceSerial = device.Serial();
    }
    FinishUpload();
    return _handle;
}

bool Texture::UploadPart(IRenderDevice& device, std::size_t maxBytes, std::size_t* movedBytes) {
    if (movedBytes != nullptr) {
        *movedBytes = 0;
    }
    if (!BackgroundUploadDone()) {
        return false;  // the upload thread has the texels
    }
    if (_destroyed || (IsOnDevice(device) && !_dirty)) {
        return true;
    }
    if (_pixels.empty()) {
        // Nothing to move in bands: only parameters changed, or the texels are gone.
        Upload(device);
        return true;
    }
    if (_uploadedRows == 0 || !IsOnDevice(device)) {
        // Fresh storage first: also for new texels of a texture already there, whose size may
        // have changed with them.
        ReleaseDevice();
        _handle = device.CreateTexture(_desc, nullptr);
        _deviceSerial = device.Serial();
    }
    const std::size_t stride = static_cast<std::size_t>(_desc.Width) * 4;
    // The limit to the height is applied in size_t, so a huge budget can't overflow the int. At
    // width 256 a row is 1024 bytes: a budget of 4096 gives 4 rows, while 1000 gives 0, which the
    // next step raises to 1 so that each call makes progress.
    const int fits =
        static_cast<int>(std::min<std::size_t>(maxBytes / stride, static_cast<std::size_t>(_desc.Height)));
    const int rows = std::min(std::max(fits, 1), _desc.Height - _uploadedRows);
    device.UpdateTextureRows(_handle, _desc, _uploadedRows, rows,
                             _pixels.data() + static_cast<std::size_t>(_uploadedRows) * stride);
    _uploadedRows += rows;
    if (movedBytes != nullptr) {
        *movedBytes = static_cast<std::size_t>(rows) * stride;
    }
    if (_uploadedRows < _desc.Height) {
        return false;
    }
    // Filtering or wrapping may have changed since the storage was made.
    device.UpdateTexture(_handle, _desc, nullptr);
    FinishUpload();
    return true;
}

bool Texture::BeginBackgroundUpload(IRenderDevice& device) {
    if (_destroyed || _pixels.empty() || (IsOnDevice(device) && !_dirty) || !BackgroundUploadDone() ||
        !device.CanCreateTexturesInBackground()) {
        return false;
    }
    // Without KeepPixels the texels are moved out and _pixels is left empty, which avoids a second
    // copy in memory.
    std::vector<std::uint8_t> texels = _keepPixels ? _pixels : std::exchange(_pixels, {});
    ReleaseDevice();
    _uploadError.clear();
    _pending = device.CreateTextureInBackground(_desc, std::move(texels));
    _pendingSerial = device.Serial();
    // Remembers the parameters sent, so that a SetFilter() or SetWrap() made during the upload can
    // be noticed when it ends.
    _pendingDesc = _desc;
    return true;
}

bool Texture::BackgroundUploadDone() {
    if (_pending == nullptr) {
        return true;
    }
    if (IRenderDevice::FromSerial(_pendingSerial) == nullptr) {
        // The device went, and its upload thread with it.
        _pending.reset();
        return true;
    }
    if (!_pending->IsDone()) {
        return false;
    }
    if (_pending->IsFaulted()) {
        // On failure no handle is set, so the texture stays on no device.
        _uploadError = _pending->Error();
    } else {
        _handle = _pending->TakeHandle();
        _deviceSerial = _pendingSerial;
        // Filtering or wrapping changed meanwhile: applied at the next Upload().
        _dirty = _desc.Filter != _pendingDesc.Filter || _desc.Wrap != _pendingDesc.Wrap;
        _uploadedRows = 0;
    }
    _pending.reset();
    return true;
}

void Texture::AbandonBackgroundUpload() {
    // Abandon() is called only while the device still exists; otherwise the pending upload is
    // simply let go.
    if (_pending != nullptr && IRenderDevice::FromSerial(_pendingSerial) != nullptr) {
        _pending->Abandon();
    }
    _pending.reset();
}

bool Texture::IsOnDevice(const IRenderDevice& device) const {
    // The serial is compared as well, since a handle means something only on the device that made
    // it.
    return _handle != 0 && _deviceSerial == device.Serial();
}

void Texture::FinishUpload() {
    _dirty = false;
    _uploadedRows = 0;
    if (!_keepPixels) {
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

// Only a missing file becomes null; an image that can't be decoded still throws out of Load().
std::unique_ptr<Texture> Texture::LoadResource(std::string_view path) {
    try {
        return Load(path);
    } catch (const AssetNotFoundError&) {
        return nullptr;
    }
}

}  // namespace tessera::engine
