/*
 * Owns the storage client and serves reads from the default bucket through it. The constructor
 * tries to create the client and only logs a failure; ObjectStorageClient tries again on each call
 * until one exists, so a later read either works or throws the current reason. The read methods
 * build on one another: the asynchronous one runs the copying one on a worker, which in turn calls
 * the plain one.
 */
#include "platform/s3/ObjectStorageConfigurator.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/WorkerPool.h"
#include "platform/s3/ObjectStorageClient.h"

namespace tessera::platform {

namespace {
std::string RequiredSetting(const std::string& key) {
    const auto value = engine::Settings::Get(key);
    // An empty value counts as not set.
    if (!value || value->empty()) {
        throw engine::MissingArgumentError("The object storage setting " + key + " is not set.");
    }
    return *value;
}
}  // namespace

ObjectStorageConfigurator::ObjectStorageConfigurator(ObjectStorageConfiguratorConfig config)
    : ObjectStorageConfigurator(std::move(config), &ObjectStorageConfigurator::CreateNew) {}

ObjectStorageConfigurator::ObjectStorageConfigurator(ObjectStorageConfiguratorConfig config,
                                                     ClientFactory createClient)
    : _createClient(std::move(createClient)), _objectStorageConfiguratorConfig(std::move(config)) {
    try {
        _objectStorageClient = _createClient();
    } catch (const std::exception& error) {
        // The pointer stays null, which is what makes ObjectStorageClient try again.
        engine::Log::Error(std::string("Object storage client not created: ") + error.what());
    }
}

std::unique_ptr<IObjectStorageClient> ObjectStorageConfigurator::CreateNew() {
    // The secret is masked in the log before anything else can mention it.
    std::string secretKey = RequiredSetting("StorageSecretKey");
    engine::Log::AddSecret(secretKey);
    std::string accessKeyId = RequiredSetting("StorageAccessKeyId");
    // Unusual lengths only cause a warning; the pair is used all the same.
    if (accessKeyId.size() != 20 || secretKey.size() != 40) {
        engine::Log::Warning(
            "The object storage key pair does not have the usual lengths (20 and 40 characters)");
    }
    return std::make_unique<platform::ObjectStorageClient>(
        YandexCloudCredentials(std::move(accessKeyId), std::move(secretKey)));
}

IObjectStorageClient& ObjectStorageConfigurator::ObjectStorageClient() {
    // Held during creation so that two threads cannot both make a client. It is released before
    // the client is used, so reads can overlap, and the reference stays valid because a client
    // once set is not replaced.
    std::lock_guard lock(_mutex);
    if (!_objectStorageClient) {
        _objectStorageClient = _createClient();
    }
    return *_objectStorageClient;
}

MemoryStream ObjectStorageConfigurator::GetFileFromDefaultBank(const std::string& key) {
    IObjectStorageClient& client = ObjectStorageClient();
    ObjectGetResponse response =
        client.Get(ObjectGetRequest(key, _objectStorageConfiguratorConfig.DefaultBucket));
    // Stream() returns a reference, so without the move the content would be copied.
    return std::move(response.Stream());
}

MemoryStream ObjectStorageConfigurator::GetFileFromDefaultBankMemoryStream(const std::string& key) {
    MemoryStream memory;
    MemoryStream content = GetFileFromDefaultBank(key);
    // Leaves both positions at the end, so a caller has to Rewind the result before using Read.
    memory.CopyFrom(content);
    return memory;
}

engine::Task<MemoryStream> ObjectStorageConfigurator::GetFileFromDefaultBankMemoryStreamAsync(
    std::string key) {
    // The task holds a pointer to this object, which therefore has to outlive it; the key is moved
    // in and needs no such care.
    return engine::WorkerPool::Current().RunAsync(
        [this, key = std::move(key)] { return GetFileFromDefaultBankMemoryStream(key); });
}

}  // namespace tessera::platform
