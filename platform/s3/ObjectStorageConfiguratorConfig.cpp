/*
 * Reads the default bucket's name from the settings and throws when it is missing or empty, so a
 * returned configuration always names a bucket.
 */
#include "platform/s3/ObjectStorageConfiguratorConfig.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Settings.h"

namespace tessera::platform {

ObjectStorageConfiguratorConfig ObjectStorageConfiguratorConfig::FromSettings() {
    const auto bucket = engine::Settings::Get("StorageBucket");
    if (!bucket || bucket->empty()) {
        throw engine::MissingArgumentError("The object storage setting StorageBucket is not set.");
    }
    return {*bucket};
}

}  // namespace tessera::platform
