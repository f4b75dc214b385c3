#pragma once
// What the journeys share: the game's pictures in the bucket (small generated ones uploaded for
// every level the bucket lacks, so a fresh clone plays without built content), a spare storage
// server of the test's own (on a free port, stopped and started as the journey needs, never the
// shared one), the game booted headless with a script, and reading what the player leaves behind:
// saved records, analytics events, screenshots in the test output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/InputScript.h"
#include "core/save/LevelState.h"
#include "core/save/PuzzleState.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::journey {

// Every level's picture under Category/Image.jpg; only missing ones are uploaded, so a bucket
// with the real content keeps it.
void EnsureLevelPictures(const std::string& endpoint, const std::string& bucket);

// A local storage server of the test's own: a free port, its objects in a scratch folder.
class SpareStorageServer {
public:
    SpareStorageServer();
    ~SpareStorageServer();
    SpareStorageServer(const SpareStorageServer&) = delete;
    SpareStorageServer& operator=(const SpareStorageServer&) = delete;

    const std::string& Endpoint() const { return _endpoint; }
    void Start();
    void Stop();

private:
    int Run(const char* command) const;

    tests::ScratchDirectory _state{"storage"};
    std::string _endpoint;
    bool _running = false;
};

struct AnalyticsEvent {
    std::string Name;
    std::map<std::string, std::string> Parameters;
};

class JourneyTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A headless game at 1280x720, a fixed frame step, the script waiting to play.
    std::unique_ptr<app::GameHost> Launch(const std::string& script);
    // Frames until the script has played out (or failed); false when the real-time limit passed.
    bool RunScript(app::GameHost& host, double realSeconds = 900.0);
    bool RunUntil(app::GameHost& host, const std::function<bool()>& done, double realSeconds = 600.0);
    // Ends the run as a quit does, then closes the store (the next launch opens it again).
    void Quit(std::unique_ptr<app::GameHost>& host);

    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> EventNames() const;
    std::vector<core::LevelState> LevelStates() const;
    std::vector<core::PuzzleState> PuzzleStates() const;
    static std::string Output(const std::string& name);

    tests::ScratchDataDirectory _data;
    std::vector<std::filesystem::path> _roots;
};

}  // namespace tessera::journey
