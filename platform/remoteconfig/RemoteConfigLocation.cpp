/*
 * Works out from the build's settings where the remote configuration document lies and how far
 * apart fetches must be.
 */
#include "platform/remoteconfig/RemoteConfigLocation.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

namespace tessera::platform {

namespace {
constexpr const char* DefaultKey = "config/remote-config.json";

std::chrono::seconds IntervalSetting(std::chrono::seconds fallback) {
    const auto text = engine::Settings::Get("RemoteConfigMinimumFetchIntervalSeconds");
    if (!text) {
        return fallback;
    }
    try {
        std::size_t used = 0;
        const long long seconds = std::stoll(*text, &used);
        // Zero is accepted, which leaves the wait entirely to the caller's cache expiration. "10m"
        // is refused, as stoll uses only 2 of its 3 characters.
        if (used == text->size() && seconds >= 0) {
            return std::chrono::seconds(seconds);
        }
    } catch (const std::exception&) {
    }
    engine::Log::Error("The setting RemoteConfigMinimumFetchIntervalSeconds is not a number of seconds: " +
                       *text);
    return fallback;
}
}  // namespace

RemoteConfigLocation RemoteConfigLocation::FromSettings() {
    RemoteConfigLocation location;
    // A bucket set for remote configuration alone wins over the general StorageBucket.
    location.Bucket = engine::Settings::GetOr("RemoteConfigBucket", engine::Settings::GetOr("StorageBucket", ""));
    location.Key = engine::Settings::GetOr("RemoteConfigKey", DefaultKey);
    location.MinimumFetchInterval = IntervalSetting(location.MinimumFetchInterval);
    return location;
}

}  // namespace tessera::platform
