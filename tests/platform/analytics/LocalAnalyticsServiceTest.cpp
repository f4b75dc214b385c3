#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "tests/engine/prefs/TempDirectory.h"

namespace tessera::platform {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string WithoutTime(const std::string& line) {
    return std::regex_replace(line, std::regex(R"re(^\{"time":"[^"]*",)re"), "{");
}

TEST(LocalAnalyticsServiceTest, EachEventIsOneJsonLineInTheDataDirectory) {
    tests::TempDirectory directory;
    engine::DataDirectory::Override(directory.Path());
    {
        LocalAnalyticsService analytics;
        IAnalyticsService& service = analytics;
        service.LogEvent("StartLoadingApp");
        service.LogEvent("LevelComplete", {{"Level", "city-1"}, {"difficult", "Hard"}});
    }
    engine::DataDirectory::Reset();
    const auto lines = Lines(directory.File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(WithoutTime(lines[0]), R"({"event":"StartLoadingApp","parameters":{}})");
    EXPECT_EQ(WithoutTime(lines[1]),
              R"({"event":"LevelComplete","parameters":{"Level":"city-1","difficult":"Hard"}})");
    EXPECT_TRUE(
        std::regex_search(lines[0], std::regex(R"re(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",)re")))
        << lines[0];
}

TEST(LocalAnalyticsServiceTest, EventsAreAppendedAcrossRunsAndReachTheFileAtOnce) {
    tests::TempDirectory directory;
    const auto file = directory.File("events.jsonl");
    LocalAnalyticsService first(file);
    first.LogEvent("AppLoaded");
    EXPECT_EQ(Lines(file).size(), 1u);  // written before the service goes away
    LocalAnalyticsService second(file);
    second.LogEvent("PlayLevel", {{"Level", "quote\" and \xff"}});
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    const auto parsed = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(parsed["parameters"]["Level"], "quote\" and \xEF\xBF\xBD");
}

TEST(LocalAnalyticsServiceTest, AnUnwritableFileIsReportedOnceAndPlayGoesOn) {
    tests::TempDirectory directory;
    // A directory stands where the file should be.
    std::filesystem::create_directories(directory.File("analytics.jsonl"));
    engine::LogCapture log;
    LocalAnalyticsService analytics(directory.File("analytics.jsonl"));
    EXPECT_NO_THROW(analytics.LogEvent("A"));
    EXPECT_NO_THROW(analytics.LogEvent("B"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
}  // namespace tessera::platform
