#pragma once
// The game's local notification platform, reachable from anywhere like the system's own service:
// user timers of the desktop (from the build's settings) unless another platform was installed
// (tests, a phone build). Start-up needs it before the kernel exists.
#include <memory>

#include "platform/notifications/INotificationPlatform.h"

namespace tessera::platform {

class Notifications {
public:
    static INotificationPlatform& Platform();
    // Installs a platform; null goes back to the desktop one (made anew on next use).
    static void SetPlatform(std::unique_ptr<INotificationPlatform> platform);
};

}  // namespace tessera::platform
