/*
 * Lets a test see which analytics events the code under test sends. Building the object installs a
 * small service that copies each event into a list owned by the object, and destroying it
 * uninstalls that service. The service writes through a reference, so the list must stay in place
 * for as long as the service is installed.
 */
#pragma once
// An analytics service that keeps what it is told, installed for the life of the object and the
// local sink put back after it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace tessera::tests {

class RecordingAnalytics {
public:
    struct Logged {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Parameters;
        bool operator==(const Logged&) const = default;
    };

    RecordingAnalytics() {
        auto service = std::make_unique<Service>(_events);
        platform::Analytics::SetService(std::move(service));
    }
    ~RecordingAnalytics() { platform::Analytics::SetService(nullptr); }
    // A copy would have a list the installed service does not write to, and its destructor would
    // uninstall the service early.
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    const std::vector<Logged>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    class Service final : public platform::IAnalyticsService {
    public:
        explicit Service(std::vector<Logged>& events) : _events(events) {}
        using platform::IAnalyticsService::LogEvent;
        // The names and values are copied into strings, so the record does not depend on the
        // caller's text.
        void LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) override {
            Logged logged{std::string(name), {}};
            for (const auto& parameter : parameters) {
                logged.Parameters.emplace_back(parameter.Name, parameter.Value);
            }
            _events.push_back(std::move(logged));
        }

    private:
        std::vector<Logged>& _events;
    };

    std::vector<Logged> _events;
};

}  // namespace tessera::tests
