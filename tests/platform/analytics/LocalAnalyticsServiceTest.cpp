/*
 * Checks that analytics events end up as lines of JSON in a local file, each with a leading time,
 * a name and its parameters. The tests write through the service and read the file back with
 * Lines. As the time differs on every run, WithoutTime checks its shape and cuts it out, so that
 * the rest can be compared exactly. Appending by a second service, text that is not valid UTF-8
 * and a file that cannot be opened are covered too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::platform {
namespace {

// A file that does not exist reads as no lines, so a missing log shows up as a wrong count.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The line with its leading "time" member taken out; the time must look like 2026-01-02T03:04:05.678Z.
std::string WithoutTime(const std::string& line) {
    // Problems are returned as text instead of raised, so the caller's comparison fails and prints
    // the reason.
    const std::string prefix = R"({"time":")";
    if (line.rfind(prefix, 0) != 0) {
        return "no leading time: " + line;
    }
    const std::string time = line.substr(prefix.size(), 24);
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = time[i] >= '0' && time[i] <= '9';
        // A "d" in the shape stands for any digit; every other character, such as "T" or "Z", must
        // match itself.
        if (shape[i] == 'd' ? !digit : time[i] != shape[i]) {
            return "bad time " + time;
        }
    }
    // Skips the 9 characters of the prefix, the 24 of the time and the 2 of the closing quote and
    // comma, then puts the brace back, leaving {"event":...
    return "{" + line.substr(prefix.size() + time.size() + 2);
}

TEST(LocalAnalyticsServiceTest, EachEventIsOneJsonLineInTheDataDirectory) {
    tests::ScratchDirectory directory;
    engine::DataDirectory::Override(directory.Path());
    {
        LocalAnalyticsService analytics;
        IAnalyticsService& service = analytics;
        service.LogEvent("StartLoadingApp");
        service.LogEvent("LevelComplete", {{"Level", "city-1"}, {"difficult", "Hard"}});
    }
    // Comes before the first ASSERT, which could leave the test early and let the override leak
    // into later tests.
    engine::DataDirectory::Reset();
    const auto lines = Lines(directory.File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(WithoutTime(lines[0]), R"({"event":"StartLoadingApp","parameters":{}})");
    EXPECT_EQ(WithoutTime(lines[1]),
              R"({"event":"LevelComplete","parameters":{"Level":"city-1","difficult":"Hard"}})");
}

TEST(LocalAnalyticsServiceTest, EventsAreAppendedAcrossRunsAndReachTheFileAtOnce) {
    tests::ScratchDirectory directory;
    const auto file = directory.File("events.jsonl");
    LocalAnalyticsService first(file);
    first.LogEvent("AppLoaded");
    EXPECT_EQ(Lines(file).size(), 1u);  // written before the service goes away
    // Opened while the first service still exists, so it must add to the file and not start it
    // afresh.
    LocalAnalyticsService second(file);
    second.LogEvent("PlayLevel", {{"Level", "quote\" and \xff"}});
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    const auto parsed = nlohmann::json::parse(lines[1]);
    // The byte FF cannot occur in UTF-8 and comes back as the replacement character U+FFFD, bytes
    // EF BF BD. The quote survives being escaped and parsed.
    EXPECT_EQ(parsed["parameters"]["Level"], "quote\" and \xEF\xBF\xBD");
}

TEST(LocalAnalyticsServiceTest, AnUnwritableFileIsReportedOnceAndPlayGoesOn) {
    tests::ScratchDirectory directory;
    // A directory stands where the file should be.
    std::filesystem::create_directories(directory.File("analytics.jsonl"));
    // Set up before the service, so an error raised while opening the file is counted as well as
    // one raised while writing.
    engine::LogCapture log;
    LocalAnalyticsService analytics(directory.File("analytics.jsonl"));
    EXPECT_NO_THROW(analytics.LogEvent("A"));
    EXPECT_NO_THROW(analytics.LogEvent("B"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
}  // namespace tessera::platform
