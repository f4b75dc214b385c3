#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "content/INeedInternetConnectionNotifyer.h"
#include "core/di/AppKernel.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/SceneObject.h"
#include "menus/main/MainMenuScreen.h"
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

    // The size the pixel checks of the main menu are written for.
    static app::CommandLine MenuSized() {
        app::CommandLine options = Headless();
        options.Width = 640;
        options.Height = 360;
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

// The services that exist, in the order the game must register and initialize them.
// clang-format off
const std::vector<std::string> kStartUpOrder{
    "Analytics StartLoadingApp",
    "AppKernel.Create", "Bind<UiService>", "Initialize<UiService>",
    "BindSingle<Balance>", "BindSingle<GameSaveService>",
    "BindStageSingle<SceneObjectManager>", "BindSingle<SceneObjectPool>",
    "BindSingle<LocalizationService>", "BindSingle<SceneManager>",
    "Initialize<Balance>", "Initialize<LocalizationService>",
    "Bind<ObjectStorageConfigurator>", "BindSingle<BundleService>",
    "BindSingle<PuzzleItemService>", "BindSingle<PuzzleStructGenerator>", "BindSingle<PuzzleService>",
    "BindSingle<PuzzleSaveService>", "Bind<NeedInternetConnectionNotifyer>",
    "BindSingle<LevelService>", "BindSingle<LevelImageService>", "Bind<LevelImageController>",
    "Initialize<PuzzleSaveService>", "Initialize<PuzzleItemService>", "Initialize<LevelService>",
    "ResolveAll(PuzzleApp)", "HideLoadingScreen", "ShowScene<MainScene>",
    "Analytics AppLoaded"};
// clang-format on

}  // namespace

TEST_F(StartUpTest, FirstRunRunsEveryStepInOrderAndWritesTheFreshRecords) {
    app::GameHost host(Headless());
    host.Boot();
    app::PuzzleApp* application = host.Application();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->StartUpCompleted());
    EXPECT_EQ(application->StartUpSteps(), kStartUpOrder);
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

TEST_F(StartUpTest, MainMenuIsShownAndDrawnAfterStartUp) {
    app::GameHost host(MenuSized());
    host.Boot();
    host.Loop().RunFrame();
    host.Loop().RunFrame();

    // The objects start-up makes of its own.
    EXPECT_NE(host.GameScene().Find("SceneObjectManager"), nullptr);
    EXPECT_NE(host.GameScene().Find("SceneObjectPool"), nullptr);
    auto* mainScene = host.Application()->SceneManager()->CurrentSceneBehaviour();
    ASSERT_NE(mainScene, nullptr);
    ASSERT_NE(mainScene->ScreenManager()->CurrentScreen(), nullptr);
    EXPECT_NE(dynamic_cast<menus::MainMenuScreen*>(mainScene->ScreenManager()->CurrentScreen()), nullptr);

    const auto pixels = host.Device().ReadPixels();
    engine::Screenshot::SavePng(fs::temp_directory_path() / "tessera-main-menu.png", 640, 360, pixels);
    auto at = [&](int x, int yFromTop) {
        const auto* p = &pixels[(static_cast<std::size_t>(yFromTop) * 640 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The menu's background, the play button's orange below the centre, and light title text
    // along the title's line.
    EXPECT_EQ(at(20, 20), (std::array<int, 3>{41, 69, 92}));
    const auto button = at(250, 210);
    EXPECT_GT(button[0], 200) << button[0] << "," << button[1] << "," << button[2];
    EXPECT_LT(button[2], 100);
    int titlePixels = 0;
    for (int x = 200; x < 440; ++x) {
        const auto p = at(x, 75);
        titlePixels += (p[0] > 200 && p[1] > 170) ? 1 : 0;
    }
    EXPECT_GT(titlePixels, 10);
}

TEST_F(StartUpTest, TappingPlayOnTheMainMenuIsReported) {
    app::GameHost host(MenuSized());
    host.Boot();
    host.Loop().RunFrame();
    engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
    // Screen pixels from the bottom left: the play button sits just below the centre.
    touch.Tap({320.0f, 150.0f});
    touch.RunFrames(2);
    const auto events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenuPlayClick"), 1)
        << ::testing::PrintToString(events);
    // A tap beside the button is not a click.
    touch.Tap({40.0f, 40.0f});
    touch.RunFrames(2);
    const auto after = AnalyticsEvents();
    EXPECT_EQ(std::count(after.begin(), after.end(), "MainMenuPlayClick"), 1);
}

TEST_F(StartUpTest, ConnectionNoticeShowsOverTheMenuAndGoesAway) {
    app::GameHost host(MenuSized());
    host.Boot();
    host.Loop().RunFrame();
    auto* notice = core::AppKernel::Kernel()->Container().Resolve<content::INeedInternetConnectionNotifyer>();
    ASSERT_NE(notice, nullptr);
    const auto before = host.Device().ReadPixels();
    notice->Show();
    host.Loop().RunFrame();
    host.Loop().RunFrame();
    const auto shown = host.Device().ReadPixels();
    engine::Screenshot::SavePng(fs::temp_directory_path() / "tessera-connection-notice.png", 640, 360, shown);
    auto changedInRows = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int from,
                            int to) {
        int changed = 0;
        for (std::size_t i = static_cast<std::size_t>(from) * 640 * 4;
             i < static_cast<std::size_t>(to) * 640 * 4; i += 4) {
            changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        }
        return changed;
    };
    EXPECT_GT(changedInRows(before, shown, 15, 70), 5000) << "the panel covers the top of the screen";
    // Three seconds of game time later it is gone again.
    for (int i = 0; i < 200; ++i) {
        host.Loop().RunFrame();
    }
    const auto after = host.Device().ReadPixels();
    EXPECT_EQ(changedInRows(before, after, 15, 70), 0);
}
