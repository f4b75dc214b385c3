#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/SceneObject.h"
#include "platform/analytics/Analytics.h"

using namespace tessera;
namespace fs = std::filesystem;

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("tessera-startup-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        engine::DataDirectory::Override(_dir / "data");
        engine::PreferenceStore::ResetDefault();
        platform::Analytics::SetService(nullptr);
        _savedRoots = engine::Resources::Roots();
    }
    void TearDown() override {
        engine::Resources::SetRoots(_savedRoots);
        engine::PreferenceStore::ResetDefault();
        platform::Analytics::SetService(nullptr);
        engine::DataDirectory::Reset();
        fs::remove_all(_dir);
    }

    static app::CommandLine Headless() {
        app::CommandLine options;
        options.Headless = true;
        options.Width = 320;
        options.Height = 180;
        options.FixedStep = 1.0f / 60.0f;
        return options;
    }

    std::vector<std::string> AnalyticsEvents() const {
        std::ifstream in(_dir / "data" / "analytics.jsonl");
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("\"event\":\"");
            events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
        }
        return events;
    }

    fs::path _dir;
    std::vector<fs::path> _savedRoots;
};

}  // namespace

TEST_F(StartUpTest, FirstRunRunsEveryStepInOrderAndWritesTheFreshRecords) {
    app::GameHost host(Headless());
    host.Boot();
    app::PuzzleApp* application = host.Application();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->StartUpCompleted());
    EXPECT_EQ(
        application->StartUpSteps(),
        (std::vector<std::string>{
            "Analytics StartLoadingApp", "AppKernel.Create", "BindSingle<Balance>",
            "BindSingle<GameSaveService>", "Initialize<Balance>", "Bind<ObjectStorageConfigurator>",
            "BindSingle<BundleService>", "BindSingle<PuzzleItemService>", "BindSingle<PuzzleStructGenerator>",
            "BindSingle<PuzzleService>", "BindSingle<PuzzleSaveService>", "BindSingle<LevelService>",
            "Initialize<PuzzleSaveService>", "Initialize<PuzzleItemService>", "Initialize<LevelService>",
            "HideLoadingScreen", "Analytics AppLoaded"}));
    EXPECT_FALSE(application->LoadingScreen->ActiveSelf());
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"StartLoadingApp", "AppLoaded"}));
    auto& store = engine::PreferenceStore::Default();
    EXPECT_EQ(store.GetString("PuzzleStates"), "[]");
    EXPECT_EQ(store.GetString("Version"), "{\"Version\":2}");
}

TEST_F(StartUpTest, MissingCategoryStopsStartUpWithTheLoadingScreenStillUp) {
    // Every resource but Balance/Category.
    const fs::path root = _dir / "resources";
    fs::copy(fs::path(TESSERA_SOURCE_DIR) / "resources", root, fs::copy_options::recursive);
    fs::remove(root / "Balance" / "Category.json");
    engine::Resources::SetRoots({fs::path(TESSERA_GENERATED_RESOURCES_DIR), root});

    engine::LogCapture log;
    app::GameHost host(Headless());
    host.Boot();
    app::PuzzleApp* application = host.Application();
    ASSERT_NE(application, nullptr);
    EXPECT_FALSE(application->StartUpCompleted());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't load assetBalance/Category"});
    EXPECT_EQ(application->StartUpSteps().back(), "Initialize<Balance>")
        << "nothing after the failing step ran";
    EXPECT_TRUE(application->LoadingScreen->ActiveSelf());
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"StartLoadingApp"});
    host.Loop().RunFrame();
    EXPECT_TRUE(application->LoadingScreen->ActiveSelf());
}

TEST_F(StartUpTest, EveryRecordCorruptStillCompletesAndKeepsEveryText) {
    const std::vector<std::string> keys{"LevelStates",  "SoundState", "EnergyState",
                                        "PuzzleStates", "Rated",      "Version"};
    {
        auto& store = engine::PreferenceStore::Default();
        for (const auto& key : keys) {
            store.SetString(key, "{not json " + key);
        }
    }
    engine::LogCapture log;
    app::GameHost host(Headless());
    host.Boot();
    ASSERT_NE(host.Application(), nullptr);
    EXPECT_TRUE(host.Application()->StartUpCompleted());
    EXPECT_EQ(log.ErrorCount(), static_cast<int>(keys.size())) << ::testing::PrintToString(log.Errors());
    auto& store = engine::PreferenceStore::Default();
    for (const auto& key : keys) {
        EXPECT_EQ(store.GetString(key + ".corrupt"), "{not json " + key) << key;
    }
}
