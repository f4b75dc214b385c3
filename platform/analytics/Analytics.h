#pragma once
// The game's analytics service, reachable from anywhere like the platform's own SDK would be: the
// local sink in the data directory unless another service was installed (tests, a phone build).
#include <memory>

#include "platform/analytics/IAnalyticsService.h"

namespace tessera::platform {

class Analytics {
public:
    static IAnalyticsService& Service();
    // Installs a service; null goes back to the local sink (made anew on next use).
    static void SetService(std::unique_ptr<IAnalyticsService> service);

    static void LogEvent(std::string_view name) { Service().LogEvent(name); }
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
        Service().LogEvent(name, parameters);
    }
};

}  // namespace tessera::platform
