#pragma once
// The storage configuration of the build: the bucket that holds the game's files.
#include <string>

namespace tessera::platform {

struct ObjectStorageConfiguratorConfig {
    std::string DefaultBucket;

    // "StorageBucket" from the build's settings.
    static ObjectStorageConfiguratorConfig FromSettings();
};

}  // namespace tessera::platform
