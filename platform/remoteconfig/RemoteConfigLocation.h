#pragma once
// Where the desktop remote configuration lives: a JSON document in a bucket of the object storage.
#include <chrono>
#include <string>

namespace tessera::platform {

struct RemoteConfigLocation {
    std::string Bucket;
    std::string Key;
    // Without developer mode, fetches closer together than this reuse the last one.
    std::chrono::seconds MinimumFetchInterval{3600};

    // "RemoteConfigBucket" (else "StorageBucket"), "RemoteConfigKey" (else
    // "config/remote-config.json") and "RemoteConfigMinimumFetchIntervalSeconds" (else 3600).
    static RemoteConfigLocation FromSettings();
};

}  // namespace tessera::platform
