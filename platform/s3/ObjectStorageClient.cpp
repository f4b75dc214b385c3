/*
 * Translates the storage interface's request and response objects into calls on one S3Client,
 * which signs and sends them. Metadata crosses this layer without its header prefix: S3Client adds
 * it on upload, and Get cuts it off again. Exceptions from the S3Client pass through unchanged.
 */
#include "platform/s3/ObjectStorageClient.h"

#include <span>

namespace tessera::platform {

namespace {
// Has to stay equal to the length of the prefix in S3Client; "x-amz-meta-author" is cut to
// "author".
constexpr std::size_t MetadataPrefixLength = 11;  // "x-amz-meta-"
}

ObjectStorageClient::ObjectStorageClient(const YandexCloudCredentials& credentials)
    : _client(GetClient(credentials)) {}

// Takes the configuration as given, region included, whereas GetClient sets the region itself.
ObjectStorageClient::ObjectStorageClient(const YandexCloudCredentials& credentials, S3ClientConfig config)
    : _client(std::make_unique<S3Client>(BasicCredentials{credentials.SecretKeyId(), credentials.SecretKey()},
                                         std::move(config))) {}

std::unique_ptr<S3Client> ObjectStorageClient::GetClient(const YandexCloudCredentials& credentials) {
    S3ClientConfig config = S3ClientConfig::FromSettings();
    // Replaces whatever region the settings gave; the region becomes part of each request's
    // signature.
    config.Region = "us-east-1";
    return std::make_unique<S3Client>(BasicCredentials{credentials.SecretKeyId(), credentials.SecretKey()},
                                      std::move(config));
}

ObjectUploadResponse ObjectStorageClient::Upload(const ObjectUploadRequest& request) {
    HeaderList metadata(request.Meta().begin(), request.Meta().end());
    const auto& content = request.Stream().Data();
    return ObjectUploadResponse(_client->PutObject(request.BucketName(), request.Key(),
                                                   std::span<const std::uint8_t>(content), metadata));
}

ObjectGetResponse ObjectStorageClient::Get(const ObjectGetRequest& request) {
    // S3Client lower-cases header names, so metadata stored as "Author" comes back as "author".
    S3Object object = _client->GetObject(request.BucketName(), request.Key());
    std::map<std::string, std::string> meta;
    for (auto& [name, value] : object.Metadata) {
        // The client reports only names that carry the prefix, so the cut is always inside the name.
        meta[name.substr(MetadataPrefixLength)] = std::move(value);
    }
    return ObjectGetResponse(MemoryStream(std::move(object.Content)), std::move(meta));
}

void ObjectStorageClient::Delete(const ObjectDeleteRequest& request) {
    _client->DeleteObject(request.BucketName(), request.Key());
}

}  // namespace tessera::platform
