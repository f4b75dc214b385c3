// The menus as a player sees them, with the game's own pictures from the local object storage
// (scripts/content, then the uploader, fill the bucket; README explains): the main menu, then the
// levels screen with each category once its tiles have their pictures, the settings and energy
// dialogs from its header, and a level's difficulty choice and the puzzle it starts, in English,
// Japanese and Russian at 1280x720 and German at 1920x1080. The screenshots go to the test output
// folder; the checks here are that every tile of the shown category is either locked or showing
// its picture and that nothing drawn is left blank.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "core/di/AppKernel.h"
#include "core/localization/Language.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "levels/LevelService.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/play/LevelPlayScreen.h"
#include "menus/settings/SettingsScreen.h"
#include "services/EnergyService.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/app/GamePictures.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera;

namespace {

struct LanguageCase {
    core::Language Language;
    const char* Tag;
    int Width = 1280;
    int Height = 720;
};

class MenuScreenshotsTest : public testing::TestWithParam<LanguageCase>, public tests::GameTestEnvironment {
protected:
    void SetUp() override {
        TESSERA_REQUIRE_LOCAL_STORAGE();
        TESSERA_REQUIRE_GAME_PICTURE("Nature/nature_01.jpg");
        _roots = engine::Resources::Roots();
    }
    void TearDown() override { engine::Resources::SetRoots(_roots); }

    static void Tap(app::GameHost& host, const engine::RectTransform& rect) {
        engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
        touch.Tap(OnScreen(host, rect));
        touch.RunFrames(2);
    }

    static bool TilesSettled(menus::LevelsScreen& screen, int expected) {
        if (screen.Levels().Count() != expected) {
            return false;
        }
        for (menus::LevelViewModel* tile : screen.Levels()) {
            if (!tile->Level().IsLock() && !tile->HoldsPicture()) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::filesystem::path> _roots;
};

}  // namespace

TEST_P(MenuScreenshotsTest, MainMenuAndEveryCategoryOfTheLevelsScreen) {
    const LanguageCase& language = GetParam();
    Data.Store().SetInt("Language", static_cast<int>(language.Language));
    app::GameHost host(HeadlessOptions(language.Width, language.Height));
    host.Boot();
    ASSERT_TRUE(host.Application()->StartUpCompleted());
    tests::RunFrames(host.Loop(), 2);
    tests::FramePixels::Read(host.Device()).Save(std::string("menu-main-") + language.Tag + ".png");
    {
        // The back key on the main menu asks whether to quit; back again keeps playing.
        engine::TestInput keys(host.GameInput(), engine::TestInput::Route::Direct);
        keys.PressBack();
        keys.RunFrames(2);
        tests::FramePixels::Read(host.Device()).Save(std::string("menu-quit-") + language.Tag + ".png");
        keys.PressBack();
        keys.RunFrames(2);
        EXPECT_FALSE(host.Loop().QuitRequested());
    }

    // Two levels of the first category played already: a check mark, a passed frame, and the
    // third level open.
    auto& levelService = *core::AppKernel::Kernel()->Container().Resolve<levels::LevelService>();
    levels::CategoryModel& first = *levelService.CategoryModels().front();
    first.OnLevelComplete(*first.Levels[0]);
    first.OnLevelComplete(*first.Levels[1]);

    auto* scene = host.Application()->SceneManager()->CurrentSceneBehaviour();
    auto* menu = dynamic_cast<menus::MainMenuScreen*>(scene->ScreenManager()->CurrentScreen());
    ASSERT_NE(menu, nullptr);
    const engine::Transform* play = menu->GetTransform().Find("Ready/Play");
    ASSERT_NE(play, nullptr);
    Tap(host, *play->Object().GetComponent<engine::RectTransform>());
    auto* screen = dynamic_cast<menus::LevelsScreen*>(scene->ScreenManager()->CurrentScreen());
    ASSERT_NE(screen, nullptr) << "play opens the levels screen";

    for (int i = 0; i < screen->Categories().Count(); ++i) {
        menus::CategoryViewModel& button = *screen->Categories()[i];
        Tap(host, *button.Object().GetComponent<engine::RectTransform>());
        EXPECT_EQ(screen->Current(), &button);
        const int expected = static_cast<int>(button.Category().Levels.size());
        tests::RunUntil(host.Loop(), [&] { return TilesSettled(*screen, expected); },
                        {.MaxFrames = 3000, .PauseBetweenFrames = std::chrono::milliseconds(2)});
        ASSERT_TRUE(TilesSettled(*screen, expected)) << button.Category().Def().Category;
        tests::RunFrames(host.Loop(), 2);
        tests::FramePixels::Read(host.Device())
            .Save(std::string("menu-levels-") + button.Category().Def().Category + "-" + language.Tag +
                  ".png");
    }

    // The header's settings and energy buttons open their dialogs over the levels screen; back
    // closes each and leaves the levels screen.
    core::ScreenManager& screens = *scene->ScreenManager();
    const std::pair<const char*, core::ScreenViewModel*> dialogs[] = {
        {"Settings", &screens.GetScreen<menus::SettingsScreen>()},
        {"Energy", &screens.GetScreen<menus::NeedEnergyScreen>()},
    };
    for (const auto& [button, dialog] : dialogs) {
        const engine::Transform* found = screen->GetTransform().Find(std::string("Header/Buttons/") + button);
        ASSERT_NE(found, nullptr) << button;
        Tap(host, *found->Object().GetComponent<engine::RectTransform>());
        EXPECT_TRUE(dialog->Object().ActiveInHierarchy()) << button;
        tests::FramePixels::Read(host.Device())
            .Save(std::string("menu-levels-") + button + "-" + language.Tag + ".png");
        engine::TestInput keys(host.GameInput(), engine::TestInput::Route::Direct);
        keys.PressBack();
        keys.RunFrames(2);
        EXPECT_FALSE(dialog->Object().ActiveInHierarchy()) << button;
        EXPECT_EQ(screens.CurrentScreen(), screen);
    }
    EXPECT_FALSE(screens.GetScreen<menus::NeedEnergyScreen>().NeedEnergyForm()) << "the add-energy form";
    EXPECT_EQ(AnalyticsCount("AddEnergyClick"), 1);

    // A tile of the last category opens the difficulty choice over the grid.
    Tap(host, *screen->Levels()[0]->Object().GetComponent<engine::RectTransform>());
    auto& overlay = scene->ScreenManager()->GetScreen<menus::LevelPlayScreen>();
    EXPECT_TRUE(overlay.Object().ActiveSelf());
    EXPECT_EQ(overlay.Level(), &screen->Levels()[0]->Level());
    tests::RunFrames(host.Loop(), 2);
    tests::FramePixels::Read(host.Device()).Save(std::string("menu-play-") + language.Tag + ".png");

    // Play starts the puzzle: the board scene becomes the current one.
    Tap(host, *overlay.GetTransform().Find("Panel/Play")->Object().GetComponent<engine::RectTransform>());
    auto* sceneManager = host.Application()->SceneManager();
    tests::RunUntil(host.Loop(), [&] { return sceneManager->CurrentSceneBehaviour() != scene; },
                    {.MaxFrames = 600, .PauseBetweenFrames = std::chrono::milliseconds(2)});
    EXPECT_NE(sceneManager->CurrentSceneBehaviour(), scene) << "the puzzle scene is shown";
    EXPECT_EQ(core::AppKernel::Kernel()->Container().Resolve<services::EnergyService>()->State().Count, 15)
        << "a new puzzle was paid for";
    EXPECT_FALSE(overlay.Object().ActiveInHierarchy());
    tests::RunFrames(host.Loop(), 120);
    tests::FramePixels::Read(host.Device()).Save(std::string("menu-puzzle-") + language.Tag + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshotsTest,
                         testing::Values(LanguageCase{core::Language::English, "en"},
                                         LanguageCase{core::Language::Japanese, "ja"},
                                         LanguageCase{core::Language::Russian, "ru"},
                                         // The longest German words, on the full-size canvas.
                                         LanguageCase{core::Language::German, "de", 1920, 1080}),
                         [](const testing::TestParamInfo<LanguageCase>& param) {
                             return std::string(param.param.Tag);
                         });
