#pragma once
// Turns a level into a picture ready to draw. The level's JPEG comes from the file cache in the
// data directory or, on a miss, from the default bucket (one download at a time), and every
// download that decodes is written into the cache. TurboJPEG decodes it on a worker thread straight into the
// texture's row order (RGBX, bottom row first); the main thread only makes the texture and the
// sprite, at most three pictures at a time, uploading the texels on the render device's upload
// thread, or where it has none in bands within a budget of bytes a frame. A failed download shows the
// connection notice; the sprite cache above decides about retrying.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/DecodeImage.h"
#include "content/ErrorLogThrottle.h"
#include "content/INeedInternetConnectionNotifyer.h"
#include "content/LevelImageServiceOptions.h"
#include "content/LevelSprite.h"
#include "core/async/AsyncSemaphore.h"
#include "core/async/AsyncSemaphoreFreeNextFrame.h"
#include "core/async/AsyncSemaphoreFreeWithDelay.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "levels/LevelModel.h"
#include "platform/s3/ObjectStorageConfigurator.h"

namespace tessera::engine {
class IRenderDevice;
}

namespace tessera::content {

class LevelImageService {
    TESSERA_INJECT_MEMBERS(LevelImageService, void, _objectStorageClientConfigurator, _connectionNotifyer)

public:
    static constexpr float PixelsPerUnit = 144.0f;

    explicit LevelImageService(LevelImageServiceOptions options = LevelImageServiceOptions::FromSettings());

    // The level's picture as a sprite over its own texture; the caller owns both from then on. A
    // token already cancelled ends it at once, before any file access.
    engine::Task<LevelSprite> Get(const levels::LevelModel& levelModel, engine::CancellationToken token = {});

    // Category + "/" + Image + ".jpg": the object key in the default bucket.
    static std::string GetFileId(const levels::LevelModel& level);
    static std::string GetFileId(const core::LevelDef& def);
    // The cache file of an id: the data directory, then the id with every "/" removed.
    static std::filesystem::path CachePath(const std::string& imageKey);

    // TurboJPEG into RGBX, bottom row first, full size. Throws PictureDecodeError with the
    // library's text, or when the header declares more than maxPixels pixels (checked before
    // the pixels are allocated). Safe on any thread.
    static content::DecodeImage DecodeImage(
        std::span<const std::uint8_t> data,
        std::int64_t maxPixels = LevelImageServiceOptions{}.MaxPicturePixels);

    // Worker steps, public for the tools and benchmarks that time them.
    static bool IsCacheExist(const std::filesystem::path& path);
    static std::vector<std::uint8_t> GetFromCache(const std::filesystem::path& path);
    static void SaveCache(std::span<const std::uint8_t> data, const std::filesystem::path& path);

    // Where textures are uploaded as they are made; none means the running render system's
    // device, and with neither they upload when first drawn.
    void SetRenderDevice(engine::IRenderDevice* device) { _renderDevice = device; }

    // Set by hand where there is no container (tests, tools).
    void SetObjectStorage(platform::ObjectStorageConfigurator* storage) {
        _objectStorageClientConfigurator = storage;
    }
    void SetConnectionNotifyer(INeedInternetConnectionNotifyer* notifyer) { _connectionNotifyer = notifyer; }

    const LevelImageServiceOptions& Options() const { return _options; }
    const core::AsyncSemaphoreFreeWithDelay& DownloadingSemaphore() const { return _downloadingSemaphore; }
    const core::AsyncSemaphoreFreeNextFrame& CreateTextureSemaphore() const {
        return _createTextureSemaphore;
    }

private:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    engine::Task<LevelSprite> GetFile(std::string imageKey, engine::CancellationToken token);
    engine::Task<Bytes> Download(std::string imageKey);
    static void SaveDecodedDownload(const Bytes& data, const std::filesystem::path& cachePath);
    std::vector<std::uint8_t> GetFromWeb(const std::string& key);
    // Takes the decoded pixels; the record keeps its decoder.
    static std::unique_ptr<engine::Texture> MakeTexture(content::DecodeImage& decoded,
                                                        const std::string& imageKey);
    engine::Task<void> UploadTexture(engine::Texture& texture);
    engine::Task<void> UploadInBands(engine::Texture& texture);
    static LevelSprite MakeSprite(std::unique_ptr<engine::Texture> texture);
    engine::IRenderDevice* RenderDevice() const;

    LevelImageServiceOptions _options;
    core::AsyncSemaphoreFreeWithDelay _downloadingSemaphore{1, 0.1f};
    core::AsyncSemaphoreFreeNextFrame _createTextureSemaphore{3};
    core::AsyncSemaphore _decodingSemaphore{6};  // kept for the decoding limit; the pipeline does not take it
    core::Inject<platform::ObjectStorageConfigurator> _objectStorageClientConfigurator;
    core::Inject<INeedInternetConnectionNotifyer> _connectionNotifyer;
    engine::IRenderDevice* _renderDevice = nullptr;
    std::int64_t _uploadFrame = -1;  // the frame whose upload budget _uploadBytesLeft is
    std::size_t _uploadBytesLeft = 0;
    ErrorLogThrottle _errorLog;
};

}  // namespace tessera::content
