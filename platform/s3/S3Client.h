#pragma once
// A minimal Signature V4 client for an S3-compatible service over libcurl: get, put, head and
// delete one object and list a bucket's keys, path-style ("endpoint/bucket/key"). Calls block their
// thread until the answer is in, so they run on worker threads (or in tools); one client serves any
// number of threads at once.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/s3/ListObjectsV2Parser.h"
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

// What a HEAD request tells of an object: everything but its content.
struct S3ObjectHead {
    std::uint64_t Size = 0;
    std::string ETag;
    HeaderList Metadata;  // as in S3Object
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

    // Starts loading the HTTP library on a thread of its own, so that the first client (made
    // during start-up) finds it ready instead of loading it on the way to the first frame.
    static void LoadTransportInBackground();

    S3Object GetObject(const std::string& bucket, const std::string& key) const;
    // Returns the entity tag the service answered with.
    std::string PutObject(const std::string& bucket, const std::string& key,
                          std::span<const std::uint8_t> content, const HeaderList& metadata) const;
    void DeleteObject(const std::string& bucket, const std::string& key) const;
    // None when the bucket holds no object under key; other failures (a missing bucket among them)
    // throw as the other calls do.
    std::optional<S3ObjectHead> HeadObject(const std::string& bucket, const std::string& key) const;

    // The largest page the service hands out.
    static constexpr int MaxKeysPerPage = 1000;
    // One page of the keys that start with prefix, in key order; continuationToken is empty for
    // the first page and the previous page's NextContinuationToken after it.
    S3ListPage ListObjectsV2Page(const std::string& bucket, const std::string& prefix,
                                 const std::string& continuationToken, int maxKeys = MaxKeysPerPage) const;
    // Every key that starts with prefix, following the continuation tokens to the last page.
    std::vector<S3ListedObject> ListObjectsV2(const std::string& bucket, const std::string& prefix,
                                              int maxKeysPerPage = MaxKeysPerPage) const;

    // The signed request for these inputs at this time (what the object calls above send).
    PreparedRequest Prepare(const std::string& method, const std::string& bucket, const std::string& key,
                            std::span<const std::uint8_t> content, const HeaderList& metadata,
                            std::chrono::system_clock::time_point time) const;
    // The signed GET of one listing page (what ListObjectsV2Page sends).
    PreparedRequest PrepareList(const std::string& bucket, const std::string& prefix,
                                const std::string& continuationToken, int maxKeys,
                                std::chrono::system_clock::time_point time) const;

    const S3ClientConfig& Config() const { return _config; }

private:
    struct Response {
        long Status = 0;
        HeaderList Headers;  // names in lower case
        std::vector<std::uint8_t> Body;
    };

    using QueryList = std::vector<std::pair<std::string, std::string>>;

    // Signs a request for the path under the endpoint ("/bucket/key", already URI-encoded).
    PreparedRequest Sign(const std::string& method, const std::string& path, const QueryList& query,
                         std::span<const std::uint8_t> content, const HeaderList& metadata,
                         std::chrono::system_clock::time_point time) const;
    Response Send(const std::string& method, const std::string& bucket, const std::string& key,
                  std::span<const std::uint8_t> content, const HeaderList& metadata) const;
    // operation names the request in error texts ("GET bucket/key").
    Response Perform(const PreparedRequest& request, std::span<const std::uint8_t> content,
                     const std::string& operation) const;

    BasicCredentials _credentials;
    S3ClientConfig _config;
    std::string _scheme;
    std::string _host;      // the Host header: name, and the port when the endpoint names one
    std::string _basePath;  // the endpoint's own path, without a trailing "/"
};

}  // namespace tessera::platform
