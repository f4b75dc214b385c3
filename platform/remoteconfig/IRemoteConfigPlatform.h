#pragma once
// The remote configuration the game reads its ad kinds from: defaults set in code, values fetched
// from outside and made current by activation, and reads of a value as text by key. A phone build
// would put a vendor's service behind this; the desktop build reads a document in the bucket.
// Every call, and the fetch's completion, happens on the main thread.
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "engine/runtime/Task.h"

namespace tessera::platform {

class IRemoteConfigPlatform {
public:
    virtual ~IRemoteConfigPlatform() = default;

    // The values reads return for keys that nothing fetched and activated has.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Developer mode allows a fetch whenever one is asked for; otherwise fetches closer together
    // than the platform's own minimum interval reuse what was fetched last.
    virtual void SetDeveloperMode(bool enabled) = 0;
    // Fetches new values unless the last successful fetch is younger than cacheExpiration.
    // Completes (never fails) once the attempt is over: true when new values are waiting for
    // Activate, false when the fetch failed or was not needed.
    virtual engine::Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Makes the fetched values current; false when nothing new was waiting.
    virtual bool Activate() = 0;
    // The current value of key (activated, else default); nothing when neither has it.
    virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

}  // namespace tessera::platform
