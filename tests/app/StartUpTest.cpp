#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "content/INeedInternetConnectionNotifyer.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/MainMenuScreen.h"
#include "platform/analytics/Analytics.h"
#include "services/SoundPlayer.h"
#include "services/StoreService.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/app/StartUpRecorder.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
namespace fs = std::filesystem;

namespace {

class StartUpTest : public tests::GameHostFixture {
protected:
    void SetUp() override { _savedRoots = engine::Resources::Roots(); }
    void TearDown() override { engine::Resources::SetRoots(_savedRoots); }

    static app::CommandLine Headless() { return HeadlessOptions(320, 180); }
    // The size the pixel checks of the main menu are written for.
    static app::CommandLine MenuSized() { return HeadlessOptions(640, 360); }

    std::vector<std::string> AnalyticsEvents() const { return Data.AnalyticsEvents(); }

    tests::ScratchDirectory _resources{"startup-resources"};
    std::vector<fs::path> _savedRoots;
};

// What start-up does, in order: the services that exist, as the game registers and initializes
// them through the container, between the analytics events that frame the loading. A new service
// goes into this one list at its place.
// clang-format off
const std::vector<std::string> kStartUpOrder{
    // The reminders come first, before the kernel exists.
    "Reminders withdrawn", "Channel DefaultChannel", "Reminder scheduled", "Reminder scheduled",
    "Analytics StartLoadingApp",
    "AppKernel.Create", "Bind<UiService>", "Initialize<UiService>",
    "BindSingle<PuzzleBalance>", ".Bind<ILocalizationDataProvider>",
    "BindSingle<PuzzleGameSaveService>", ".Bind<GameSaveService>",
    "BindStageSingle<SceneObjectManager>", "BindSingle<SceneObjectPool>",
    "BindSingle<LocalizationService>", "BindSingle<SceneManager>",
    "Initialize<PuzzleBalance>", "Initialize<LocalizationService>",
    "Bind<ObjectStorageConfigurator>", "BindSingle<BundleService>",
    "BindSingle<RateService>", "BindStageSingle<StoreService>", "Bind<IStoreLinks>",
    "BindStageSingle<RemoteConfigService>", "BindSingle<SoundService>",
    "BindSingle<PuzzleItemService>", "BindSingle<PuzzleStructGenerator>", "BindSingle<PuzzleService>",
    "BindSingle<EnergyService>", "BindSingle<PuzzleSaveService>", "Bind<INeedInternetConnectionNotifyer>",
    "BindSingle<LevelService>", "BindSingle<LevelImageService>", "Bind<LevelImageController>",
    // The sound player fills itself when its template is copied, then is bound (and filled again).
    "ResolveAll<SoundPlayer>", "Bind<SoundPlayer>",
    // The advertising service starts its platform when it is made, and is bound (filled) after;
    // the energy screen's video goes through it.
    "Bind<AdService>", "Bind<IRewardedAdShow>",
    "Initialize<RateService>", "Initialize<PuzzleSaveService>", "Initialize<EnergyService>",
    "Initialize<SoundService>", "Initialize<PuzzleItemService>", "Initialize<LevelService>",
    "Bind<StackCameraController>", "BindSingle<PuzzleLauncher>", ".Bind<IPuzzleLauncher>",
    // The board's ways to the menus' screens, which the board cannot name.
    "ResolveAll<PuzzleApp>", "Bind<IMainSceneOpener>", "Bind<IRateScreenOpener>", "LoadingScreen hidden",
    // The main scene is shown: made from its template, the views inside it filled first.
    "ResolveAll<ScreenManager>", "ResolveAll<MainMenuScreen>", "ResolveAll<MainScene>",
    "Analytics AppLoaded"};
// clang-format on

// The changed pixels between two frames in the band `fromTop` to `toTop` rows below the top edge.
int ChangedInBand(const tests::FramePixels& a, const tests::FramePixels& b, int fromTop, int toTop) {
    int changed = 0;
    for (int y = a.Height() - toTop; y < a.Height() - fromTop; ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            changed += a.DiffersAt(b, x, y) ? 1 : 0;
        }
    }
    return changed;
}

}  // namespace

TEST_F(StartUpTest, FirstRunRunsEveryStepInOrderAndWritesTheFreshRecords) {
    tests::StartUpRecorder recorder;
    app::GameHost host(Headless());
    recorder.Watch(host);
    host.Boot();
    app::PuzzleApp* application = host.Application();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->StartUpCompleted());
    EXPECT_THAT(recorder.Steps(), ::testing::ElementsAreArray(kStartUpOrder));
    EXPECT_FALSE(application->LoadingScreen->ActiveSelf());
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"StartLoadingApp", "AppLoaded"}));
    auto& store = engine::PreferenceStore::Default();
    EXPECT_EQ(store.GetString("PuzzleStates"), "[]");
    EXPECT_EQ(store.GetString("Version"), "{\"Version\":2}");
}

TEST_F(StartUpTest, TheRemindersOfATestRunStayInMemory) {
    app::GameHost host(Headless());
    host.Boot();
    ASSERT_TRUE(host.Application()->StartUpCompleted());
    EXPECT_EQ(Reminders->Cancels, 1);
    ASSERT_EQ(Reminders->Channels.size(), 1u);
    EXPECT_EQ(Reminders->Channels[0].Id, "DefaultChannel");
    EXPECT_EQ(Reminders->Scheduled.size(), 2u) << "day 1 and day 3";
}

TEST_F(StartUpTest, MissingCategoryStopsStartUpWithTheLoadingScreenStillUp) {
    // Every resource but Balance/Category.
    const fs::path root = _resources.Path();
    fs::copy(fs::path(TESSERA_SOURCE_DIR) / "resources", root, fs::copy_options::recursive);
    fs::remove(root / "Balance" / "Category.json");
    engine::Resources::SetRoots({fs::path(TESSERA_GENERATED_RESOURCES_DIR), root});

    engine::LogCapture log;
    tests::StartUpRecorder recorder;
    app::GameHost host(Headless());
    recorder.Watch(host);
    host.Boot();
    app::PuzzleApp* application = host.Application();
    ASSERT_NE(application, nullptr);
    EXPECT_FALSE(application->StartUpCompleted());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't load assetBalance/Category"});
    const auto failing = std::find(kStartUpOrder.begin(), kStartUpOrder.end(), "Initialize<PuzzleBalance>");
    EXPECT_THAT(recorder.Steps(), ::testing::ElementsAreArray(kStartUpOrder.begin(), failing + 1))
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
    engine::SceneObject* store = host.GameScene().Find("StoreService");
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->GetComponent<services::StoreService>(), nullptr);
    // The sound player is the copy of its template, bound as it is, with both outputs.
    services::SoundPlayer* player = host.Application()->GetSoundPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(core::AppKernel::Kernel()->Container().Resolve<services::SoundPlayer>(), player);
    EXPECT_NE(player->MusicSource(), nullptr);
    EXPECT_NE(player->EffectsSource(), nullptr);
    auto* mainScene = host.Application()->SceneManager()->CurrentSceneBehaviour();
    ASSERT_NE(mainScene, nullptr);
    ASSERT_NE(mainScene->ScreenManager()->CurrentScreen(), nullptr);
    EXPECT_NE(dynamic_cast<menus::MainMenuScreen*>(mainScene->ScreenManager()->CurrentScreen()), nullptr);

    const auto pixels = tests::FramePixels::Read(host.Device());
    pixels.Save("main-menu.png");
    // The menu's background near the top-left corner, the play button's orange below the centre,
    // and light title text along the title's line (points from the bottom left).
    // (the style sheet's "Table" and "Accent" colours)
    EXPECT_EQ(pixels.ColorAt(20, 339), (tests::FramePixels::Rgb{16, 38, 44}));
    const auto button = pixels.ColorAt(250, 149);
    EXPECT_GT(button[0], 170) << button[0] << "," << button[1] << "," << button[2];
    EXPECT_LT(button[2], 100);
    int titlePixels = 0;
    for (int x = 200; x < 440; ++x) {
        const auto p = pixels.ColorAt(x, 284);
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
    // The click sounds on the effects output.
    services::SoundPlayer* player = host.Application()->GetSoundPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->EffectsSource()->Clip().Name(), "Sounds/Click");
    // A tap beside the button is not a click.
    touch.Tap({40.0f, 40.0f});
    touch.RunFrames(2);
    const auto after = AnalyticsEvents();
    EXPECT_EQ(std::count(after.begin(), after.end(), "MainMenuPlayClick"), 1);
}

TEST_F(StartUpTest, PlayOpensTheLevelsScreenAndTheBackKeyReturnsToTheMainMenu) {
    app::GameHost host(MenuSized());
    host.Boot();
    host.Loop().RunFrame();
    engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
    touch.Tap({320.0f, 150.0f});
    touch.RunFrames(2);
    core::ScreenManager& screens =
        *host.Application()->SceneManager()->CurrentSceneBehaviour()->ScreenManager();
    EXPECT_NE(dynamic_cast<menus::LevelsScreen*>(screens.CurrentScreen()), nullptr);
    touch.PressBack();
    touch.RunFrames(2);
    EXPECT_NE(dynamic_cast<menus::MainMenuScreen*>(screens.CurrentScreen()), nullptr);
}

TEST_F(StartUpTest, ConnectionNoticeShowsOverTheMenuAndGoesAway) {
    app::GameHost host(MenuSized());
    host.Boot();
    host.Loop().RunFrame();
    auto* notice = core::AppKernel::Kernel()->Container().Resolve<content::INeedInternetConnectionNotifyer>();
    ASSERT_NE(notice, nullptr);
    const auto before = tests::FramePixels::Read(host.Device());
    notice->Show();
    tests::RunFrames(host.Loop(), 2);
    const auto shown = tests::FramePixels::Read(host.Device());
    shown.Save("connection-notice.png");
    EXPECT_GT(ChangedInBand(before, shown, 15, 70), 5000) << "the panel covers the top of the screen";
    // Three seconds of game time later it is gone again.
    tests::RunFrames(host.Loop(), 200);
    const auto after = tests::FramePixels::Read(host.Device());
    EXPECT_EQ(ChangedInBand(before, after, 15, 70), 0);
}

TEST_F(StartUpTest, UnusablePreferenceFileStillStartsAndSaysSoOnTheMenu) {
    // A folder where the preference file belongs: not damage, so nothing may be moved aside.
    const fs::path file = Data.Path() / "preferences.db";
    fs::create_directories(file);
    engine::LogCapture log;
    app::GameHost host(MenuSized());
    host.Boot();
    ASSERT_NE(host.Application(), nullptr);
    EXPECT_TRUE(host.Application()->StartUpCompleted());
    EXPECT_FALSE(host.Application()->LoadingScreen->ActiveSelf());
    EXPECT_TRUE(log.Contains("Progress can't be saved")) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Contains(file.string()));

    auto* banner = host.GameScene().Find("BootScene/Canvas/ProgressNotSaved");
    ASSERT_NE(banner, nullptr);
    auto* notice = banner->GetComponent<menus::ProgressNotSavedNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    const auto& texts = *core::AppKernel::Kernel()->Container().Resolve<core::LocalizationService>();
    const auto* title = banner->GetTransform().Find("Title")->Object().GetComponent<engine::Text>();
    EXPECT_EQ(title->GetText(), texts.GetLocalization("ProgressNotSaved"));
    const std::string detail = notice->Detail()->GetText();
    EXPECT_NE(detail.find(file.string()), std::string::npos) << detail;
    EXPECT_NE(detail.find("Is a directory"), std::string::npos) << detail;

    // Progress still works for the run, and the folder is as it was.
    host.Loop().RunFrame();
    host.Loop().RunFrame();
    engine::PreferenceStore::Default().SetInt("Language", 2);
    EXPECT_EQ(engine::PreferenceStore::Default().GetInt("Language"), 2);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
    for (const auto& entry : fs::directory_iterator(Data.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("preferences.db."), std::string::npos)
            << entry.path();
    }

    // The banner is drawn at the bottom of the screen: a dark card that stands apart from the
    // menu's background around it.
    const auto pixels = tests::FramePixels::Read(host.Device());
    pixels.Save("progress-not-saved.png");
    const auto p = pixels.ColorAt(320, 30);
    const auto around = pixels.ColorAt(20, 180);
    EXPECT_LT(p[0] + p[1] + p[2], 200) << p[0] << "," << p[1] << "," << p[2];
    EXPECT_GT(std::abs((p[0] + p[1] + p[2]) - (around[0] + around[1] + around[2])), 24)
        << p[0] << "," << p[1] << "," << p[2] << " around " << around[0] << "," << around[1] << "," << around[2];
}

TEST_F(StartUpTest, RunWhoseStartUpFailedExitsNonZero) {
    const fs::path root = _resources.Path();
    fs::copy(fs::path(TESSERA_SOURCE_DIR) / "resources", root, fs::copy_options::recursive);
    fs::remove(root / "Balance" / "Category.json");
    engine::Resources::SetRoots({fs::path(TESSERA_GENERATED_RESOURCES_DIR), root});

    engine::LogCapture log;
    app::CommandLine options = Headless();
    options.Frames = 3;
    app::GameHost host(options);
    EXPECT_EQ(host.Run(), 1);
    EXPECT_TRUE(log.Contains("start-up did not complete"));
}

namespace {
std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}
}  // namespace

// A headless run must not keep every frame it drew: 600 more frames of the menu leave memory where
// the first hundred left it (keeping each frame's commands added about 100 MB over as many).
TEST_F(StartUpTest, HeadlessMemoryDoesNotGrowWithTheFrameCount) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory grows regardless";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory grows regardless";
#endif
#endif
    app::GameHost host(MenuSized());
    host.Boot();
    for (int i = 0; i < 100; ++i) {
        host.Loop().RunFrame();
    }
    const std::int64_t warm = ResidentBytes();
    for (int i = 0; i < 600; ++i) {
        host.Loop().RunFrame();
    }
    const std::int64_t grown = ResidentBytes() - warm;
    std::printf("resident memory after 100 frames: %.1f MB, 600 frames later: %+.1f MB\n", warm / 1e6,
                grown / 1e6);
    EXPECT_LT(grown, std::int64_t{16} << 20);
}
