/*
 * Appends events to a file as JSON lines, opening it at the first event rather than at
 * construction. Every event passes through EnsureOpen, which remembers a failed open so that it is
 * neither retried nor logged again.
 */
#include "platform/analytics/LocalAnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"

namespace tessera::platform {

namespace {
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    // The part below a second, which strftime can't print: 1767323045678 ms leaves 678, appended
    // as ".678Z".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%s.%03dZ", date, static_cast<int>(millis));
    return stamp;
}
}  // namespace

LocalAnalyticsService::LocalAnalyticsService()
    : LocalAnalyticsService(engine::DataDirectory::File("analytics.jsonl")) {}

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file) : _file(std::move(file)) {}

bool LocalAnalyticsService::EnsureOpen() {
    if (_stream.is_open()) {
        return true;
    }
    if (_failed) {
        return false;
    }
    std::error_code ignored;
    // An error here is ignored because the open below then fails as well, and that failure is the
    // one reported.
    std::filesystem::create_directories(_file.parent_path(), ignored);
    // Append mode keeps the events of earlier runs.
    _stream.open(_file, std::ios::app);
    if (!_stream.is_open()) {
        _failed = true;
        engine::Log::Error("Analytics: can't write events to " + _file.string() + "; events are dropped");
        return false;
    }
    return true;
}

void LocalAnalyticsService::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    if (!EnsureOpen()) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["event"] = std::string(name);
    // Starting from an empty object makes an event without parameters write {} instead of null.
    // The reference points into line, whose ordered object keeps its members in a vector, so
    // adding another key to line while values is in use could leave it dangling. A repeated
    // parameter name keeps the last value.
    auto& values = line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        values[parameter.Name] = parameter.Value;
    }
    // Texts that are not valid UTF-8 are written with replacement characters rather than lost.
    _stream << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    _stream.flush();
}

}  // namespace tessera::platform
