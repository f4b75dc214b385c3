#pragma once
// Named events about play ("StartLoadingApp", "PlayLevel" with its "Level"), each with optional
// text parameters. A phone build would hand them to an analytics SDK; the desktop build keeps them
// in a local file. Logging an event never fails the game.
#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform {

struct AnalyticsParameter {
    std::string Name;
    std::string Value;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
};

}  // namespace tessera::platform
