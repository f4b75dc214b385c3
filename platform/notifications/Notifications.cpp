/*
 * Keeps one notification platform for the whole process and builds the desktop one when a request
 * finds none installed.
 */
#include "platform/notifications/Notifications.h"

#include "platform/notifications/BackgroundNotificationPlatform.h"
#include "platform/notifications/SystemdNotificationPlatform.h"

namespace tessera::platform {

namespace {
std::unique_ptr<INotificationPlatform>& Installed() {
    static std::unique_ptr<INotificationPlatform> platform;
    return platform;
}
}  // namespace

INotificationPlatform& Notifications::Platform() {
    auto& platform = Installed();
    if (!platform) {
        // The desktop's tools run beside the game, not in its start.
        platform = std::make_unique<BackgroundNotificationPlatform>(std::make_unique<SystemdNotificationPlatform>());
    }
    return *platform;
}

// The platform held before is destroyed here, so a reference taken earlier from Platform() must
// not be used afterwards.
void Notifications::SetPlatform(std::unique_ptr<INotificationPlatform> platform) {
    Installed() = std::move(platform);
}

}  // namespace tessera::platform
