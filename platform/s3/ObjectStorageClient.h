#pragma once
// The storage client over our Signature V4 client (S3Client), built from the key pair and the
// endpoint setting. One instance serves every thread.
#include <memory>

#include "platform/s3/IObjectStorageClient.h"
#include "platform/s3/S3Client.h"
#include "platform/s3/YandexCloudCredentials.h"

namespace tessera::platform {

class ObjectStorageClient final : public IObjectStorageClient {
public:
    // Endpoint and time-outs from the build's settings.
    explicit ObjectStorageClient(const YandexCloudCredentials& credentials);
    ObjectStorageClient(const YandexCloudCredentials& credentials, S3ClientConfig config);

    // Region "us-east-1", then the service URL from the settings.
    static std::unique_ptr<S3Client> GetClient(const YandexCloudCredentials& credentials);

    ObjectUploadResponse Upload(const ObjectUploadRequest& request) override;
    ObjectGetResponse Get(const ObjectGetRequest& request) override;
    void Delete(const ObjectDeleteRequest& request) override;

    const S3Client& Client() const { return *_client; }

private:
    std::unique_ptr<S3Client> _client;
};

}  // namespace tessera::platform
