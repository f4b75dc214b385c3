/*
 * Keeps objects as bytes in one map under a "bucket/key" name and serves them through the storage
 * client interface. A test fills the map with Put, switches Offline to make reads fail, and looks
 * at Requests to see how many reads were tried. StorageOver builds a configurator whose clients
 * only forward to the store, so a client can be owned and destroyed while the test keeps the store
 * and its contents.
 */
#pragma once
// An object store in memory for the platform tests, which can be taken offline.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "platform/s3/ObjectStorageError.h"

namespace tessera::tests {

// Objects by bucket and key. Reads come from worker threads.
class MemoryObjectStorage final : public platform::IObjectStorageClient {
public:
    platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest&) override {
        throw std::logic_error("the game does not upload");
    }
    platform::ObjectGetResponse Get(const platform::ObjectGetRequest& request) override {
        // Counted before the offline check and the lookup, so reads that fail are counted too.
        ++Requests;
        if (Offline) {
            throw platform::ObjectStorageError::FromTransport("GET", "ConnectionFailed", "Couldn't connect to server");
        }
        std::lock_guard lock(_mutex);
        const auto found = _objects.find(request.BucketName() + "/" + request.Key());
        // A missing object is a 404 answer from the store, unlike the transport error above, so
        // callers can tell the two apart.
        if (found == _objects.end()) {
            throw platform::ObjectStorageError(404, "NoSuchKey", "Object storage GET failed: NoSuchKey: The specified key does not exist.");
        }
        return platform::ObjectGetResponse(platform::MemoryStream(found->second), {});
    }
    // Does nothing: objects leave the store only through Remove.
    void Delete(const platform::ObjectDeleteRequest&) override {}

    void Put(const std::string& bucket, const std::string& key, const std::string& text) {
        std::lock_guard lock(_mutex);
        _objects[bucket + "/" + key] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    void Put(const std::string& bucket, const std::string& key, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(_mutex);
        _objects[bucket + "/" + key] = std::move(bytes);
    }

    void Remove(const std::string& bucket, const std::string& key) {
        std::lock_guard lock(_mutex);
        _objects.erase(bucket + "/" + key);
    }

    // Both are atomic because Get uses them outside the lock, on worker threads, while the test
    // changes or reads them.
    std::atomic<bool> Offline{false};
    std::atomic<int> Requests{0};

private:
    std::mutex _mutex;
    std::map<std::string, std::vector<std::uint8_t>> _objects;
};

// A storage service whose client is the memory store (which must outlive it).
inline std::unique_ptr<platform::ObjectStorageConfigurator> StorageOver(MemoryObjectStorage& store,
                                                                         const std::string& bucket) {
    struct Forward final : platform::IObjectStorageClient {
        explicit Forward(MemoryObjectStorage& target) : Target(target) {}
        platform::ObjectUploadResponse Upload(const platform::ObjectUploadRequest& r) override { return Target.Upload(r); }
        platform::ObjectGetResponse Get(const platform::ObjectGetRequest& r) override { return Target.Get(r); }
        void Delete(const platform::ObjectDeleteRequest& r) override { Target.Delete(r); }
        MemoryObjectStorage& Target;
    };
    // Each call of the factory makes a new Forward over the same store, so its clients share the
    // objects, Offline and Requests.
    return std::make_unique<platform::ObjectStorageConfigurator>(
        platform::ObjectStorageConfiguratorConfig{bucket}, [&store] { return std::make_unique<Forward>(store); });
}

}  // namespace tessera::tests
