#pragma once
// Where and how the storage client talks to the service. The endpoint comes from the build's
// settings; the time-outs keep a dead connection from holding a download for ever.
#include <chrono>
#include <string>

namespace tessera::platform {

struct S3ClientConfig {
    // Base URL of the service ("http://127.0.0.1:9455"); buckets are addressed by path under it.
    std::string ServiceUrl;
    std::string Region = "us-east-1";
    // Giving up on a connection that cannot be made.
    std::chrono::milliseconds ConnectTimeout{10000};
    // Giving up on a transfer that moved no byte for this long (whole seconds, at least one).
    std::chrono::seconds StallTimeout{30};

    // "StorageEndpoint" (required), "StorageConnectTimeoutSeconds" and "StorageStallTimeoutSeconds".
    static S3ClientConfig FromSettings();
};

}  // namespace tessera::platform
