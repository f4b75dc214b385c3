#pragma once
// A 2D texture of RGBA8 texels without mipmaps. Rows are taken in the order given and the first
// row is the bottom one (v = 0), which is what GL expects: pixels given bottom row first show
// upright. The texels stay in memory until the texture first reaches a device, then only there.
// Destroy() frees it at once (the picture cache evicts this way); the live count and memory figure
// say how many textures exist and how much texel memory they hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/IRenderDevice.h"
#include "engine/render/PendingTexture.h"

namespace tessera::engine {

struct TextureOptions {
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;
    // Keep the texels after the upload (tests and tools read them back).
    bool KeepPixels = false;
};

class Texture {
public:
    // rgba holds width * height * 4 bytes, bottom row first; anything else is an argument error.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // An image file under resources (PNG, or JPEG for photographs), e.g. "Textures/Frame";
    // AssetNotFoundError naming the path if there is none, Error if it can't be decoded.
    // The resource cache's way of loading it: nothing when the file does not exist.
    static std::unique_ptr<Texture> LoadResource(std::string_view path);
    static std::unique_ptr<Texture> Load(std::string_view path, TextureOptions options = {});

    static int LiveCount();
    static std::size_t LiveMemoryBytes();

    std::string Name;

    int Width() const { return _desc.Width; }
    int Height() const { return _desc.Height; }
    TextureFilter Filter() const { return _desc.Filter; }
    TextureWrap Wrap() const { return _desc.Wrap; }
    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);
    std::size_t MemoryBytes() const;
    std::uint32_t Id() const { return _id; }

    // Replaces all texels (same size rules as the constructor); uploaded again on next use.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The texels while they are still in memory (before the upload, or kept); empty otherwise.
    std::span<const std::uint8_t> Pixels() const { return _pixels; }

    // Frees the texels and the device texture; the texture draws as nothing afterwards.
    void Destroy();
    bool Destroyed() const { return _destroyed; }

    // The device texture, uploading first if needed (the rest of a part upload too); 0 once
    // destroyed.
    DeviceHandle Upload(IRenderDevice& device);
    // Moves the next band of whole rows, at most maxBytes of texels but always at least one row,
    // to the device; true once every row is there (at once for a texture already up to date or
    // destroyed). A big picture sent this way over several frames never stalls one frame with a
    // single large copy. Returns the bytes moved in this call through movedBytes when given.
    bool UploadPart(IRenderDevice& device, std::size_t maxBytes, std::size_t* movedBytes = nullptr);
    // Rows already on the device while a part upload is under way.
    int UploadedRows() const { return _uploadedRows; }

    // Hands the texels to the device's upload thread (a copy when they are kept) when it has one;
    // false when it has none or the texture is there already. Until the upload is done the texture
    // is on no device (Upload() gives 0, so the renderer uses its white texel); poll
    // BackgroundUploadDone() once a frame.
    bool BeginBackgroundUpload(IRenderDevice& device);
    // True once no background upload is under way: the texture is on the device then, unless the
    // upload failed, which BackgroundUploadError() tells (the texels are gone with it).
    bool BackgroundUploadDone();
    const std::string& BackgroundUploadError() const { return _uploadError; }

private:
    bool IsOnDevice(const IRenderDevice& device) const;
    void AbandonBackgroundUpload();
    void FinishUpload();
    void ReleaseDevice();
    static void CheckSize(int width, int height, std::size_t bytes);

    TextureDesc _desc;
    bool _keepPixels;
    std::vector<std::uint8_t> _pixels;
    bool _destroyed = false;
    bool _dirty = true;
    int _uploadedRows = 0;                     // of a part upload under way on the device holding _handle
    std::shared_ptr<PendingTexture> _pending;  // a background upload under way
    std::uint64_t _pendingSerial = 0;          // on this device
    TextureDesc _pendingDesc;                  // with these parameters
    std::string _uploadError;
    std::uint64_t _deviceSerial = 0;
    DeviceHandle _handle = 0;
    std::uint32_t _id;
};

}  // namespace tessera::engine
