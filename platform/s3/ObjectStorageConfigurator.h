#pragma once
// The game's storage service: owns one client built from the configured key pair and reads files
// from the default bucket. The game only reads; pictures (on worker threads) and the music bundle
// come through here.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/runtime/Task.h"
#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/MemoryStream.h"
#include "platform/s3/ObjectStorageConfiguratorConfig.h"

namespace tessera::platform {

class ObjectStorageConfigurator {
public:
    using ClientFactory = std::function<std::unique_ptr<IObjectStorageClient>()>;

    // Creates the client at once. Missing settings do not stop the game: the error is logged and
    // every read fails with it until a client can be made.
    explicit ObjectStorageConfigurator(ObjectStorageConfiguratorConfig config);
    // With another way of making clients (tests, other endpoints).
    ObjectStorageConfigurator(ObjectStorageConfiguratorConfig config, ClientFactory createClient);

    // The client, made with CreateNew first if there is none. Safe from any thread.
    IObjectStorageClient& ObjectStorageClient();
    // A client from the settings "StorageAccessKeyId" and "StorageSecretKey" (and the endpoint).
    static std::unique_ptr<IObjectStorageClient> CreateNew();

    const ObjectStorageConfiguratorConfig& Config() const { return _objectStorageConfiguratorConfig; }

    // Reads the object under key from the default bucket, blocking the calling thread until it has
    // arrived: the content, positioned at its start.
    MemoryStream GetFileFromDefaultBank(const std::string& key);
    // The same bytes copied into a new memory stream, whose position is left at the end of the data.
    MemoryStream GetFileFromDefaultBankMemoryStream(const std::string& key);
    // The same on a worker thread, continuing on the main thread.
    engine::Task<MemoryStream> GetFileFromDefaultBankMemoryStreamAsync(std::string key);

private:
    std::mutex _mutex;
    ClientFactory _createClient;
    std::unique_ptr<IObjectStorageClient> _objectStorageClient;
    ObjectStorageConfiguratorConfig _objectStorageConfiguratorConfig;
};

}  // namespace tessera::platform
