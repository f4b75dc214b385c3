/*
 * Builds the storage client's configuration from the engine's settings and throws when the
 * endpoint is absent or empty or when a time-out is unusable.
 */
#include "platform/s3/S3ClientConfig.h"

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Settings.h"

namespace tessera::platform {

namespace {
long PositiveSetting(const std::string& key, long fallback) {
    const auto text = engine::Settings::Get(key);
    if (!text) {
        return fallback;
    }
    try {
        // stol stops quietly at the first character it cannot use, so used must equal the text's
        // length: "30s" gives 30 with used 2 against size 3 and is refused. Text without a number
        // or out of range makes stol throw, which ends in the same error.
        std::size_t used = 0;
        const long value = std::stol(*text, &used);
        if (used == text->size() && value > 0) {
            return value;
        }
    } catch (const std::exception&) {
    }
    throw engine::ArgumentOutOfRangeError(key, *text, "Storage time-outs are whole seconds above zero.");
}
}  // namespace

S3ClientConfig S3ClientConfig::FromSettings() {
    S3ClientConfig config;
    const auto endpoint = engine::Settings::Get("StorageEndpoint");
    if (!endpoint || endpoint->empty()) {
        throw engine::MissingArgumentError("The object storage setting StorageEndpoint is not set.");
    }
    config.ServiceUrl = *endpoint;
    config.ConnectTimeout = std::chrono::seconds(PositiveSetting("StorageConnectTimeoutSeconds", 10));
    config.StallTimeout = std::chrono::seconds(PositiveSetting("StorageStallTimeoutSeconds", 30));
    return config;
}

}  // namespace tessera::platform
