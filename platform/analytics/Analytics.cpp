/*
 * Owns the process's one analytics service and makes the local one when a caller asks while none
 * is installed.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/LocalAnalyticsService.h"

namespace tessera::platform {

namespace {
// A function-local static is built on first use, so it is ready even for events logged during
// static initialization.
std::unique_ptr<IAnalyticsService>& Installed() {
    static std::unique_ptr<IAnalyticsService> service;
    return service;
}
}  // namespace

IAnalyticsService& Analytics::Service() {
    auto& service = Installed();
    if (!service) {
        service = std::make_unique<LocalAnalyticsService>();
    }
    return *service;
}

// Destroys the service installed before, so references taken from Service() must not be kept
// across this call.
void Analytics::SetService(std::unique_ptr<IAnalyticsService> service) {
    Installed() = std::move(service);
}

}  // namespace tessera::platform
