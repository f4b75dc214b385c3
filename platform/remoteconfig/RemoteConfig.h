#pragma once
// The game's remote configuration platform, reachable from anywhere like a vendor's SDK would be:
// the bucket document of the build's settings (read through a storage client of its own) unless
// another platform was installed (tests, a phone build).
#include <memory>

#include "platform/remoteconfig/IRemoteConfigPlatform.h"

namespace tessera::platform {

class RemoteConfig {
public:
    static IRemoteConfigPlatform& Platform();
    // Installs a platform; null goes back to the desktop one (made anew on next use).
    static void SetPlatform(std::unique_ptr<IRemoteConfigPlatform> platform);
};

}  // namespace tessera::platform
