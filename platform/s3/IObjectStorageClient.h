#pragma once
// The game's object storage client: upload, get and delete one object. The three calls block their
// thread until the service has answered (worker threads call them); the ...Async forms run them on
// the worker pool and continue on the main thread, so the main thread never waits. Failures are
// ObjectStorageError (or an argument error for a request that cannot be sent).
#include "engine/runtime/Task.h"
#include "engine/runtime/WorkerPool.h"
#include "platform/s3/ObjectDeleteRequest.h"
#include "platform/s3/ObjectGetRequest.h"
#include "platform/s3/ObjectGetResponse.h"
#include "platform/s3/ObjectUploadRequest.h"
#include "platform/s3/ObjectUploadResponse.h"

namespace tessera::platform {

class IObjectStorageClient {
public:
    virtual ~IObjectStorageClient() = default;

    virtual ObjectUploadResponse Upload(const ObjectUploadRequest& request) = 0;
    virtual ObjectGetResponse Get(const ObjectGetRequest& request) = 0;
    virtual void Delete(const ObjectDeleteRequest& request) = 0;

    // The client must outlive the returned tasks (the storage service lives for the whole run).
    engine::Task<ObjectUploadResponse> UploadAsync(ObjectUploadRequest request) {
        return engine::WorkerPool::Current().RunAsync(
            [this, request = std::move(request)] { return Upload(request); });
    }
    engine::Task<ObjectGetResponse> GetAsync(ObjectGetRequest request) {
        return engine::WorkerPool::Current().RunAsync(
            [this, request = std::move(request)] { return Get(request); });
    }
    engine::Task<> DeleteAsync(ObjectDeleteRequest request) {
        return engine::WorkerPool::Current().RunAsync(
            [this, request = std::move(request)] { Delete(request); });
    }
};

}  // namespace tessera::platform
