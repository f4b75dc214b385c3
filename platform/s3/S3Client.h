#pragma once
// A minimal Signature V4 client for an S3-compatible service over libcurl: get, put and delete one
// object, path-style ("endpoint/bucket/key"). Calls block their thread until the answer is in, so
// they run on worker threads; one client serves any number of threads at once.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/s3/S3ClientConfig.h"

namespace tessera::platform {

struct BasicCredentials {
    std::string AccessKeyId;
    std::string SecretKey;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct S3Object {
    std::vector<std::uint8_t> Content;
    // User metadata under the names the service answered with ("x-amz-meta-author"), in its order.
    HeaderList Metadata;
    std::string ETag;
};

class S3Client {
public:
    // A request ready to send: its URL and every header it carries, Authorization included.
    struct PreparedRequest {
        std::string Method;
        std::string Url;
        HeaderList Headers;
    };

    // Registers the secret with the log so that it can never be written anywhere.
    S3Client(BasicCredentials credentials, S3ClientConfig config);

    S3Object GetObject(const std::string& bucket, const std::string& key) const;
    // Returns the entity tag the service answered with.
    std::string PutObject(const std::string& bucket, const std::string& key,
                          std::span<const std::uint8_t> content, const HeaderList& metadata) const;
    void DeleteObject(const std::string& bucket, const std::string& key) const;

    // The signed request for these inputs at this time (what the calls above send).
    PreparedRequest Prepare(const std::string& method, const std::string& bucket, const std::string& key,
                            std::span<const std::uint8_t> content, const HeaderList& metadata,
                            std::chrono::system_clock::time_point time) const;

    const S3ClientConfig& Config() const { return _config; }

private:
    struct Response {
        long Status = 0;
        HeaderList Headers;  // names in lower case
        std::vector<std::uint8_t> Body;
    };

    Response Send(const std::string& method, const std::string& bucket, const std::string& key,
                  std::span<const std::uint8_t> content, const HeaderList& metadata) const;

    BasicCredentials _credentials;
    S3ClientConfig _config;
    std::string _scheme;
    std::string _host;      // the Host header: name, and the port when the endpoint names one
    std::string _basePath;  // the endpoint's own path, without a trailing "/"
};

}  // namespace tessera::platform
