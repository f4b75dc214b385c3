#include "content/LevelImageService.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "core/async/TaskExtensions.h"
#include "core/async/WaitForUpdate.h"
#include "engine/render/IRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::content {

namespace {

using core::TaskExtensions;

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

bool IsDecodeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PictureDecodeError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string TurboJpegText(tjhandle handle) {
    const char* text = tjGetErrorStr2(handle);
    return text != nullptr && *text != '\0' ? text : "TurboJPEG failed without saying why";
}

// A cache file that does not decode (cut short by a kill during a write, damaged on disk) would
// fail every request for ever. It goes, so the next request downloads the picture again; but only
// if it still holds the bytes that failed, since an overlapping download may have replaced it.
void DropBrokenCacheFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& failed) {
    try {
        if (LevelImageService::GetFromCache(path) != failed) {
            return;
        }
        std::error_code error;
        if (std::filesystem::remove(path, error)) {
            engine::Log::Warning("Removed the picture cache file " + path.filename().string() +
                                 ", which does not decode; it will be downloaded again");
        }
    } catch (const std::exception&) {
        // Gone already, or unreadable: nothing to remove.
    }
}

}  // namespace

LevelImageService::LevelImageService(LevelImageServiceOptions options) : _options(options) {}

engine::Task<LevelSprite> LevelImageService::Get(const levels::LevelModel& levelModel,
                                                 engine::CancellationToken token) {
    std::string imageKey = GetFileId(levelModel);
    if (token.IsCancellationRequested()) {
        return engine::Task<LevelSprite>::FromError(
            std::make_exception_ptr(engine::OperationCanceledError()));
    }
    return GetFile(std::move(imageKey), std::move(token));
}

std::string LevelImageService::GetFileId(const levels::LevelModel& level) {
    return GetFileId(level.Def());
}

std::string LevelImageService::GetFileId(const core::LevelDef& def) {
    return def.Category + "/" + def.Image + ".jpg";
}

std::filesystem::path LevelImageService::CachePath(const std::string& imageKey) {
    std::string name = imageKey;
    std::erase(name, '/');
    return engine::DataDirectory::Path() / name;
}

engine::Task<LevelSprite> LevelImageService::GetFile(std::string imageKey, engine::CancellationToken token) {
    const std::filesystem::path cachePath = CachePath(imageKey);
    engine::WorkerPool& workers = engine::WorkerPool::Current();

    auto existTest = [cachePath] { return IsCacheExist(cachePath); };
    auto existJob = workers.Run(std::move(existTest));
    const bool cached = co_await TaskExtensions::UpdateAwait(std::move(existJob), token);

    Bytes data;
    if (cached) {
        auto read = [cachePath] {
            return std::make_shared<const std::vector<std::uint8_t>>(GetFromCache(cachePath));
        };
        auto readJob = workers.Run(std::move(read));
        data = co_await TaskExtensions::UpdateAwait(std::move(readJob));
    } else {
        co_await _downloadingSemaphore.WaitOne(token);
        data = co_await Download(imageKey);
    }

    co_await _createTextureSemaphore.WaitOne(token);
    std::exception_ptr failure;
    LevelSprite sprite;
    try {
        auto decode = [data, maxPixels = _options.MaxPicturePixels] { return DecodeImage(*data, maxPixels); };
        auto decodeJob = workers.Run(std::move(decode));
        content::DecodeImage decoded = co_await TaskExtensions::UpdateAwait(std::move(decodeJob));
        if (!cached) {
            SaveDecodedDownload(data, cachePath);
        }
        auto texture = MakeTexture(decoded, imageKey);
        co_await UploadTexture(*texture);
        // The decoder goes after the upload, and with it the file's bytes: freed on a worker, since
        // giving back memory that workers allocated can cost the main thread a long system call.
        auto release = [record = std::make_shared<content::DecodeImage>(std::move(decoded)),
                        bytes = std::exchange(data, nullptr)] { record->Dispose(); };
        workers.Run(std::move(release));
        sprite = MakeSprite(std::move(texture));
    } catch (...) {
        failure = std::current_exception();
    }
    _createTextureSemaphore.FreeOne();

    if (failure) {
        if (cached && data != nullptr && IsDecodeError(failure)) {
            auto drop = [cachePath, data] { DropBrokenCacheFile(cachePath, *data); };
            auto dropJob = workers.Run(std::move(drop));
            co_await TaskExtensions::UpdateAwait(std::move(dropJob));
        }
        std::rethrow_exception(failure);
    }
    co_return sprite;
}

// Holds the download slot taken by the caller and gives it back on every way out.
engine::Task<LevelImageService::Bytes> LevelImageService::Download(std::string imageKey) {
    engine::WorkerPool& workers = engine::WorkerPool::Current();
    std::exception_ptr failure;
    Bytes data;
    try {
        auto fetch = [this, imageKey] {
            return std::make_shared<const std::vector<std::uint8_t>>(GetFromWeb(imageKey));
        };
        auto fetchJob = workers.Run(std::move(fetch));
        data = co_await TaskExtensions::UpdateAwait(std::move(fetchJob));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await core::WaitForUpdate::Instance;
        if (_connectionNotifyer) {
            _connectionNotifyer->Show();
        }
        _errorLog.Report("Can't download the picture " + imageKey + ": " + ErrorText(failure));
        _downloadingSemaphore.FreeOne();
        std::rethrow_exception(failure);
    }
    _downloadingSemaphore.FreeOne();
    co_return data;
}

// Only a download that decoded goes into the cache: one that does not would fail the next request
// from the cache too. Written alongside the upload, which no longer reads the bytes; a failed write
// costs a download next time and nothing else, so it is not reported.
void LevelImageService::SaveDecodedDownload(const Bytes& data, const std::filesystem::path& cachePath) {
    auto save = [data, cachePath] {
        try {
            SaveCache(*data, cachePath);
        } catch (const std::exception&) {
        }
    };
    engine::WorkerPool::Current().Run(std::move(save));
}

std::vector<std::uint8_t> LevelImageService::GetFromWeb(const std::string& key) {
    platform::ObjectStorageConfigurator* storage = _objectStorageClientConfigurator.Get();
    if (storage == nullptr) {
        throw engine::MissingArgumentError(
            "LevelImageService: there is no object storage service to download " + key);
    }
    return storage->GetFileFromDefaultBankMemoryStream(key).TakeData();
}

bool LevelImageService::IsCacheExist(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::vector<std::uint8_t> LevelImageService::GetFromCache(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        throw engine::Error("Can't read the picture cache file " + path.string() + ": " +
                            std::system_category().message(errno));
    }
    const std::streamoff size = file.tellg();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw engine::Error("Can't read the picture cache file " + path.string());
    }
    return bytes;
}

void LevelImageService::SaveCache(std::span<const std::uint8_t> data, const std::filesystem::path& path) {
    // A temporary name renamed into place: a kill mid-write or two overlapping writes of the same
    // picture never leave a file that is cut short.
    engine::WriteFileAtomically(path, data.data(), data.size());
}

content::DecodeImage LevelImageService::DecodeImage(std::span<const std::uint8_t> data,
                                                    std::int64_t maxPixels) {
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr) {
        throw PictureDecodeError(TurboJpegText(nullptr));
    }
    // Owns the decompressor from here on, on every way out.
    content::DecodeImage result({}, 0, 0, handle);
    if (data.size() > ULONG_MAX) {
        throw PictureDecodeError("The picture file is too large (" + std::to_string(data.size()) + " bytes)");
    }
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle, data.data(), size, &width, &height, &subsampling, &colorspace) == -1) {
        throw PictureDecodeError(TurboJpegText(handle));
    }
    // TurboJPEG accepts a file that ends right after its start marker and reports no size.
    if (width <= 0 || height <= 0) {
        throw PictureDecodeError("The picture's header can't be read: not a complete JPEG file (" +
                                 std::to_string(data.size()) + " bytes)");
    }
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels > maxPixels) {
        throw PictureDecodeError("The picture declares " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels, more than the limit of " +
                                 std::to_string(maxPixels) + " pixels (the PictureMaxPixels setting)");
    }
    const int pitch = width * tjPixelSize[TJPF_RGBX];
    std::vector<std::uint8_t> output(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    if (tjDecompressHeader3(handle, data.data(), size, &width, &height, &subsampling, &colorspace) == -1 ||
        tjDecompress2(handle, data.data(), size, output.data(), width, pitch, height, TJPF_RGBX,
                      TJFLAG_BOTTOMUP) == -1) {
        throw PictureDecodeError(TurboJpegText(handle));
    }
    result.Data = std::move(output);
    result.Size = {width, height};
    return result;
}

std::unique_ptr<engine::Texture> LevelImageService::MakeTexture(content::DecodeImage& decoded,
                                                                const std::string& imageKey) {
    // The decoder's bytes become the texels as they are: the X byte of each pixel is alpha.
    auto texture = std::make_unique<engine::Texture>(decoded.Size.x, decoded.Size.y, std::move(decoded.Data));
    texture->Name = imageKey;
    return texture;
}

// On the device's upload thread where it has one: the main thread then only polls. Elsewhere on the
// main thread, in bands.
engine::Task<void> LevelImageService::UploadTexture(engine::Texture& texture) {
    engine::IRenderDevice* device = RenderDevice();
    if (device == nullptr) {
        co_return;  // uploaded when first drawn
    }
    if (!texture.BeginBackgroundUpload(*device)) {
        co_await UploadInBands(texture);
        co_return;
    }
    while (!texture.BackgroundUploadDone()) {
        co_await core::WaitForUpdate::Instance;
    }
    if (!texture.BackgroundUploadError().empty()) {
        throw engine::Error("Can't upload the picture " + texture.Name + ": " +
                            texture.BackgroundUploadError());
    }
}

// Every picture loading shares one budget of texel bytes a frame, so that drivers which copy
// texels on the calling thread spread a picture's copy over frames instead of stalling one. (A
// software renderer also makes and clears the whole storage in the first band: there only the
// upload thread helps.)
engine::Task<void> LevelImageService::UploadInBands(engine::Texture& texture) {
    for (;;) {
        engine::IRenderDevice* device = RenderDevice();
        if (device == nullptr) {
            co_return;  // uploaded when first drawn
        }
        if (engine::Time::FrameCount() != _uploadFrame) {
            _uploadFrame = engine::Time::FrameCount();
            _uploadBytesLeft = _options.UploadBytesPerFrame;
        }
        if (_uploadBytesLeft > 0) {
            std::size_t moved = 0;
            const bool done = texture.UploadPart(*device, _uploadBytesLeft, &moved);
            _uploadBytesLeft -= std::min(moved, _uploadBytesLeft);
            if (done) {
                co_return;
            }
        }
        co_await core::WaitForUpdate::Instance;
    }
}

LevelSprite LevelImageService::MakeSprite(std::unique_ptr<engine::Texture> texture) {
    const auto width = static_cast<float>(texture->Width());
    const auto height = static_cast<float>(texture->Height());
    auto sprite = std::make_unique<engine::Sprite>(texture.get(), engine::Rect{0.0f, 0.0f, width, height},
                                                   engine::Vector2{0.5f, 0.5f}, PixelsPerUnit);
    return LevelSprite(std::move(texture), std::move(sprite));
}

engine::IRenderDevice* LevelImageService::RenderDevice() const {
    if (_renderDevice != nullptr) {
        return _renderDevice;
    }
    engine::RenderSystem* system = engine::RenderSystem::Current();
    return system != nullptr ? &system->Renderer().Device() : nullptr;
}

}  // namespace tessera::content
