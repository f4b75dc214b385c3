#pragma once
// The local analytics sink: one JSON line per event, appended to a file in the data directory
// ("analytics.jsonl"): {"time":"2026-01-02T03:04:05.678Z","event":"PlayLevel","parameters":{"Level":"a"}}.
// Each line is flushed as it is written, so a killed process keeps every event logged before.
#include <filesystem>
#include <fstream>

#include "platform/analytics/IAnalyticsService.h"

namespace tessera::platform {

class LocalAnalyticsService : public IAnalyticsService {
public:
    // The file in the game's data directory.
    LocalAnalyticsService();
    explicit LocalAnalyticsService(std::filesystem::path file);

    using IAnalyticsService::LogEvent;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

    const std::filesystem::path& File() const { return _file; }

private:
    bool EnsureOpen();

    std::filesystem::path _file;
    std::ofstream _stream;
    bool _failed = false;  // reported once; later events are dropped quietly
};

}  // namespace tessera::platform
