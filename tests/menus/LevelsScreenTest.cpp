// The levels screen on the real loop: the main menu's play opens it, the first category is
// selected and its tiles are made from the next frame on, six per frame; another category
// re-binds the tiles and stops an earlier binding; a tile opens its level once per frame. The
// header's buttons open the settings, the energy screen and the maker's other games, and a
// showing brings the rating prompt once six puzzles were finished in the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/levels/CategoryButtonImages.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/QuitConfirmScreen.h"
#include "menus/play/LevelPlayScreen.h"
#include "menus/rate/RateScreen.h"
#include "menus/credits/CreditsScreen.h"
#include "menus/settings/SettingsScreen.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;
using menus::LevelsScreen;
using menus::LevelViewModel;

namespace {

class LevelsScreenTest : public menus::test::MenuScreensFixture {
protected:
    // Plays from the main menu and returns the levels screen it opened.
    LevelsScreen& OpenLevelsScreen() {
        menus::MainScene& scene = ShowMainScene();
        _scene = &scene;
        auto* menu = Current<menus::MainMenuScreen>(scene);
        EXPECT_NE(menu, nullptr);
        menu->OnPlayClick();
        auto* levels = Current<LevelsScreen>(scene);
        EXPECT_NE(levels, nullptr);
        return *levels;
    }

    // The level ids the tiles show, in order.
    static std::vector<std::string> TileLevels(LevelsScreen& screen) {
        // Reads the list afresh on each call, so the result is a snapshot that can be compared
        // before and after frames run.
        std::vector<std::string> ids;
        for (LevelViewModel* tile : screen.Levels()) {
            ids.push_back(tile->Level().Id());
        }
        return ids;
    }

    // Builds ids the way the fixture names its levels, counting from 1: Ids("Art", 3) gives Art_1,
    // Art_2, Art_3. A change to the fixture's naming must be made here too.
    static std::vector<std::string> Ids(const std::string& category, int count) {
        std::vector<std::string> ids;
        for (int i = 1; i <= count; ++i) {
            ids.push_back(category + "_" + std::to_string(i));
        }
        return ids;
    }

    // A part of the screen's template, with its component T.
    template <class T>
    static T& Part(core::ScreenViewModel& screen, const char* path) {
        // The path is relative to the screen's own transform. A missing object and a missing
        // component both end in the exception below, so a part renamed in the template fails the
        // test with its path instead of a null dereference. The returned reference belongs to the
        // screen.
        const engine::Transform* found = screen.GetTransform().Find(path);
        T* part = found != nullptr ? found->Object().GetComponent<T>() : nullptr;
        if (part == nullptr) {
            throw std::logic_error(std::string("the screen has no such part at ") + path);
        }
        return *part;
    }
    // Compares addresses: the screen counts as up only while the manager lists that very instance
    // among its top screens. It needs _scene to be set.
    template <class T>
    bool IsUp() const {
        const auto& up = _scene->ScreenManager()->TopScreens();
        return std::find(up.begin(), up.end(), &_scene->ScreenManager()->GetScreen<T>()) != up.end();
    }
    // Back to the main menu and play again: the levels screen is shown anew.
    LevelsScreen& ShowAgain(LevelsScreen& screen) {
        // Going back must come first, since the next line expects the main menu to be the current
        // screen. The reference passed in is returned without a new lookup, so callers rely on the
        // manager showing the same screen object again.
        screen.GoBack();
        Current<menus::MainMenuScreen>(*_scene)->OnPlayClick();
        return screen;
    }

    // Not owned. It stays null in a test that shows the main scene without OpenLevelsScreen.
    menus::MainScene* _scene = nullptr;
};

}  // namespace

TEST_F(LevelsScreenTest, PlayOnTheMainMenuOpensTheLevelsScreenAndBackReturns) {
    LevelsScreen& screen = OpenLevelsScreen();
    EXPECT_TRUE(screen.Object().ActiveInHierarchy());
    screen.GoBack();
    EXPECT_NE(Current<menus::MainMenuScreen>(*_scene), nullptr);
    EXPECT_FALSE(screen.Object().ActiveInHierarchy());
}

TEST_F(LevelsScreenTest, OneButtonPerCategoryInDesignOrderAndTheFirstIsSelected) {
    LevelsScreen& screen = OpenLevelsScreen();
    // The fixture defines Nature with 20 levels, then Art with 3. The assert ends the test before
    // the indexing below if the count differs.
    ASSERT_EQ(screen.Categories().Count(), 2);
    EXPECT_EQ(screen.Categories()[0]->Category().Def().Category, "Nature");
    EXPECT_EQ(screen.Categories()[1]->Category().Def().Category, "Art");
    EXPECT_EQ(screen.Current(), screen.Categories()[0]);
    EXPECT_TRUE(screen.Categories()[0]->IsSelected());
    EXPECT_FALSE(screen.Categories()[1]->IsSelected());
}

TEST_F(LevelsScreenTest, TwentyLevelsAreBoundSixSixSixTwoOverFourFramesFromTheFrameAfterTheFirstShowing) {
    LevelsScreen& screen = OpenLevelsScreen();
    EXPECT_EQ(screen.Levels().Count(), 0) << "the first selection waits one frame";
    std::vector<int> perFrame;
    // Four frames are enough for 20 tiles (6 + 6 + 6 + 2). The two extra frames prove that the
    // binding has ended, hence the zeros expected at the end.
    for (int frame = 0; frame < 6; ++frame) {
        const int before = screen.Levels().Count();
        Loop.RunFrame();
        perFrame.push_back(screen.Levels().Count() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{6, 6, 6, 2, 0, 0}));
    EXPECT_EQ(TileLevels(screen), Ids("Nature", 20));
}

TEST_F(LevelsScreenTest, ShorterCategoryRebindsTheFirstTilesAtOnceAndRemovesTheSurplusFromTheEnd) {
    LevelsScreen& screen = OpenLevelsScreen();
    RunUntil([&] { return screen.Levels().Count() == 20; });
    // The pointers are copied because the switch shrinks the screen's own list from 20 to 3, and
    // the removed tiles are still inspected below.
    const std::vector<LevelViewModel*> before(screen.Levels().begin(), screen.Levels().end());
    screen.Categories()[1]->Call();
    EXPECT_EQ(TileLevels(screen), Ids("Art", 3)) << "no frame is needed to re-bind";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.Levels()[i], before[static_cast<std::size_t>(i)]) << "tile " << i << " is reused";
    }
    // Tiles 3 to 19 have left the screen's list but still exist, only inactive. Reading them
    // through the old pointers depends on the pool keeping its objects.
    for (std::size_t i = 3; i < before.size(); ++i) {
        EXPECT_FALSE(before[i]->Object().ActiveSelf()) << "tile " << i << " went back to the pool";
    }
    EXPECT_TRUE(screen.Categories()[1]->IsSelected());
    EXPECT_FALSE(screen.Categories()[0]->IsSelected());
}

TEST_F(LevelsScreenTest, SwitchingCategoryWhileTilesAreMadeStopsTheEarlierBinding) {
    LevelsScreen& screen = OpenLevelsScreen();
    // One frame makes 6 of the 20 Nature tiles, so the binding still has 14 to add when the
    // category changes.
    Loop.RunFrame();
    ASSERT_EQ(screen.Levels().Count(), 6);
    screen.Categories()[1]->Call();
    EXPECT_EQ(TileLevels(screen), Ids("Art", 3));
    // The 14 tiles left would have needed three more frames (6, 6, 2), so five frames are enough
    // to expose a binding that kept running.
    tests::RunFrames(Loop, 5);
    EXPECT_EQ(TileLevels(screen), Ids("Art", 3)) << "the Nature binding must not go on adding tiles";
}

TEST_F(LevelsScreenTest, GridCellsFollowTheViewportFractions) {
    LevelsScreen& screen = OpenLevelsScreen();
    const engine::Vector2 cell = screen.GridLayout()->CellSize();
    // Without these checks, a layout collapsed to zero would still pass the comparison below, as
    // tile and cell would both be zero.
    EXPECT_GT(cell.x, 0.0f);
    EXPECT_GT(cell.y, 0.0f);
    Loop.RunFrame();
    for (LevelViewModel* tile : screen.Levels()) {
        EXPECT_EQ(tile->GridSize(), cell);
    }
}

TEST_F(LevelsScreenTest, TileIsClickableOnlyOnceItsPictureArrived) {
    LevelsScreen& screen = OpenLevelsScreen();
    // The storage is still empty, so the tile stays in its loading state for the checks that
    // follow.
    Loop.RunFrame();
    LevelViewModel& tile = *screen.Levels()[0];
    EXPECT_TRUE(tile.IsLoading());
    EXPECT_FALSE(tile.TileButton()->Interactable());
    EXPECT_TRUE(tile.Loader->ActiveSelf());
    EXPECT_FALSE(tile.PictureImage()->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(tile.PictureImage()->GetMaterial().GetFloat("_blurSizeXY"), 0.1f)
        << "blurred while loading";
    // The load began before the picture existed. Putting it into the storage now lets the cache's
    // own retry find it while RunUntil steps the loop.
    UploadPictures();
    RunUntil([&] { return tile.HoldsPicture(); });
    EXPECT_FLOAT_EQ(tile.PictureImage()->GetMaterial().GetFloat("_blurSizeXY"), 0.0f);
    // The blur is a value of the material, so with a shared one the first tile to finish would
    // clear the blur on tiles still loading.
    EXPECT_NE(&tile.PictureImage()->GetMaterial(), &screen.Levels()[1]->PictureImage()->GetMaterial())
        << "each tile has its own material";
    EXPECT_TRUE(tile.TileButton()->Interactable());
    EXPECT_FALSE(tile.Loader->ActiveSelf());
    EXPECT_TRUE(tile.PictureImage()->Object().ActiveSelf());
    EXPECT_NE(tile.PictureImage()->GetSprite(), nullptr);
}

TEST_F(LevelsScreenTest, LockedTileShowsItsLockNoLoaderNoPictureAndCannotBeClicked) {
    UploadPictures();
    LevelsScreen& screen = OpenLevelsScreen();
    // Waiting for the first tile's picture shows that loading works here, so the missing picture
    // on the sixth tile is due to its lock and not to a load still pending.
    RunUntil([&] { return screen.Levels().Count() == 20 && screen.Levels()[0]->HoldsPicture(); });
    LevelViewModel& locked = *screen.Levels()[5];
    // Nothing has been completed, so the sixth level is still locked. The checks below mean
    // something only in that case.
    ASSERT_TRUE(locked.Level().IsLock());
    EXPECT_TRUE(locked.Locker()->ActiveSelf());
    EXPECT_FALSE(locked.Loader->ActiveSelf());
    EXPECT_FALSE(locked.PictureImage()->Object().ActiveSelf());
    EXPECT_FALSE(locked.HoldsPicture());
    EXPECT_FALSE(locked.IsLoading());
    EXPECT_FALSE(locked.TileButton()->Interactable());
    EXPECT_FALSE(locked.CheckMarker->ActiveSelf());
    EXPECT_FLOAT_EQ(locked.PictureImage()->GetMaterial().GetFloat("_blurSizeXY"), 0.1f);
    // The first level is open: no lock, no blur once its picture is there.
    LevelViewModel& open = *screen.Levels()[0];
    EXPECT_FALSE(open.Locker()->ActiveSelf());
    EXPECT_TRUE(open.TileButton()->Interactable());
}

TEST_F(LevelsScreenTest, PassedTileShowsTheCheckMarkAndThePassedFrameWhenTheScreenComesBack) {
    UploadPictures();
    LevelsScreen& screen = OpenLevelsScreen();
    RunUntil([&] { return screen.Levels().Count() == 20 && screen.Levels()[1]->HoldsPicture(); });
    LevelViewModel& first = *screen.Levels()[0];
    EXPECT_FALSE(first.CheckMarker->ActiveSelf());
    // Taken before the level is completed, as the reference for the frame's later change of
    // colour.
    const engine::Color white = first.FrameImage()->GetColor();
    Category("Nature").OnLevelComplete(first.Level());
    screen.GoBack();
    Current<menus::MainMenuScreen>(*_scene)->OnPlayClick();
    // Both pictures are awaited because a tile's button accepts clicks only once its picture is
    // there, which the last check needs.
    RunUntil([&] { return first.HoldsPicture() && screen.Levels()[1]->HoldsPicture(); });
    EXPECT_TRUE(first.CheckMarker->ActiveSelf());
    EXPECT_NE(first.FrameImage()->GetColor(), white);
    LevelViewModel& second = *screen.Levels()[1];
    EXPECT_FALSE(second.Level().IsLock()) << "passing the first unlocked the second";
    EXPECT_TRUE(second.TileButton()->Interactable());
}

TEST_F(LevelsScreenTest, TwoTileClicksInOneFrameOpenThePlayScreenOnceAndTheNextFrameAgain) {
    UploadPictures();
    LevelsScreen& screen = OpenLevelsScreen();
    Loop.RunFrame();
    Category("Nature").OnLevelComplete(screen.Levels()[0]->Level());  // the second level opens too
    screen.Levels()[0]->Click();
    screen.Levels()[1]->Click();
    auto& play = _scene->ScreenManager()->GetScreen<menus::LevelPlayScreen>();
    EXPECT_EQ(play.Level(), &screen.Levels()[0]->Level()) << "the second click of the frame is ignored";
    // Counting catches a play screen put up twice, which the level comparison above would miss.
    EXPECT_EQ(std::count(_scene->ScreenManager()->TopScreens().begin(),
                         _scene->ScreenManager()->TopScreens().end(), &play),
              1);
    play.Hide();
    // The guard against a second opening is cleared by the next frame, not by hiding the play
    // screen, so this frame must run before the next click.
    Loop.RunFrame();
    screen.Levels()[1]->Click();
    EXPECT_EQ(play.Level(), &screen.Levels()[1]->Level());
}

TEST_F(LevelsScreenTest, AFailingOpenStillLetsTheNextFrameOpenALevel) {
    LevelsScreen& screen = OpenLevelsScreen();
    Loop.RunFrame();
    // Makes the launcher's IsSaved throw while the level is being opened.
    Launcher.FailIsSaved = true;
    engine::LogCapture log;
    // No picture was uploaded, so the tile's button is still disabled. The click goes to the tile
    // itself and does not depend on it.
    screen.Levels()[0]->Click();
    EXPECT_GE(log.ErrorCount(), 1);
    // The guard is already set when the open fails, and it still covers the rest of this frame.
    EXPECT_TRUE(screen.ShowInThisFrame());
    Loop.RunFrame();
    EXPECT_FALSE(screen.ShowInThisFrame()) << "the guard is cleared although the open failed";
    Launcher.FailIsSaved = false;
    screen.Levels()[0]->Click();
    auto& play = _scene->ScreenManager()->GetScreen<menus::LevelPlayScreen>();
    EXPECT_TRUE(play.Object().ActiveSelf());
}

TEST_F(LevelsScreenTest, FailedPictureLoadIsLoggedInPlainTextWithThePictureKeyAndKeepsTheLoadingLook) {
    // The cache retries storage and decoding failures by itself; what reaches the tile is a
    // failure of the cache, here one without a picture service.
    Container().Resolve<content::LevelImageController>()->SetImageService(nullptr);
    LevelsScreen& screen = OpenLevelsScreen();
    // The capture must exist before the frame runs, as that frame makes the first tiles and starts
    // their loads.
    engine::LogCapture log;
    Loop.RunFrame();
    LevelViewModel& tile = *screen.Levels()[0];
    ASSERT_GE(log.ErrorCount(), 1);
    const std::string line = log.Errors()[0];
    // The fixture gives each level's picture the same key as its id, so the first tile's error
    // must name Nature_1.
    EXPECT_NE(line.find("Nature_1"), std::string::npos) << line;
    EXPECT_EQ(line.find("<color"), std::string::npos) << line;
    EXPECT_FALSE(tile.HoldsPicture());
    EXPECT_FALSE(tile.TileButton()->Interactable());
    EXPECT_TRUE(tile.Loader->ActiveSelf());
}

TEST_F(LevelsScreenTest, TilesGiveTheirPicturesBackWhenTheyGoToThePool) {
    UploadPictures();
    LevelsScreen& screen = OpenLevelsScreen();
    RunUntil([&] { return screen.Levels().Count() == 20 && screen.Levels()[0]->HoldsPicture(); });
    auto& cache = *Container().Resolve<content::LevelImageController>();
    // Sums the usage over every cache entry, so a picture that was never released shows up
    // whichever tile held it.
    const auto usage = [&cache] {
        int used = 0;
        for (const auto& entry : cache.Entries()) {
            used += entry->Usage;
        }
        return used;
    };
    EXPECT_EQ(usage(), 1) << "only the open level holds a picture";
    screen.Categories()[1]->Call();
    RunUntil([&] { return screen.Levels()[0]->HoldsPicture(); });
    // Tile 0 now holds an Art picture. Had the Nature one been kept, the sum would be 2.
    EXPECT_EQ(usage(), 1) << "the Nature picture was released when its tile was re-bound";
}

TEST_F(LevelsScreenTest, BackOnTheMainMenuAsksWhetherToQuit) {
    menus::MainScene& scene = ShowMainScene();
    core::ScreenManager& screens = *scene.ScreenManager();
    // A true result means that the back press was handled, here by raising the question.
    EXPECT_TRUE(screens.HandleBack());
    auto& question = screens.GetScreen<menus::QuitConfirmScreen>();
    EXPECT_TRUE(question.Object().ActiveSelf());
    EXPECT_TRUE(screens.HandleBack()) << "back again keeps playing";
    EXPECT_FALSE(question.Object().ActiveSelf());
    EXPECT_FALSE(Loop.QuitRequested());
    EXPECT_NE(Current<menus::MainMenuScreen>(scene), nullptr);

    // The question was closed above, so it has to be raised again before its quit button can be
    // clicked.
    screens.HandleBack();
    question.GetTransform().Find("Panel/Quit")->Object().GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Loop.QuitRequested());
}

TEST_F(LevelsScreenTest, HeaderButtonsOpenTheSettingsTheAddEnergyFormAndTheOtherGamesPage) {
    LevelsScreen& screen = OpenLevelsScreen();
    core::ScreenManager& screens = *_scene->ScreenManager();

    Part<engine::Button>(screen, "Header/Buttons/Settings").Click();
    EXPECT_TRUE(IsUp<menus::SettingsScreen>());
    // The credits open over the settings, and back closes only them.
    Part<engine::Button>(screens.GetScreen<menus::SettingsScreen>(), "Panel/Credits").Click();
    EXPECT_TRUE(screens.GetScreen<menus::CreditsScreen>().Object().ActiveInHierarchy());
    EXPECT_TRUE(screens.HandleBack());
    EXPECT_FALSE(screens.GetScreen<menus::CreditsScreen>().Object().ActiveInHierarchy());
    EXPECT_TRUE(IsUp<menus::SettingsScreen>());
    // Closes the settings so that the energy check starts from the bare levels screen.
    screens.HideOverlay<menus::SettingsScreen>();

    Part<engine::Button>(screen, "Header/Buttons/Energy").Click();
    EXPECT_TRUE(IsUp<menus::NeedEnergyScreen>());
    // The energy screen has two forms. Opened from the header it must show the one for adding
    // energy, so only AddEnergyClick is logged and NeedEnergy stays at zero.
    EXPECT_FALSE(screens.GetScreen<menus::NeedEnergyScreen>().NeedEnergyForm());
    EXPECT_EQ(AnalyticsCount("AddEnergyClick"), 1);
    EXPECT_EQ(AnalyticsCount("NeedEnergy"), 0);
    screens.HideOverlay<menus::NeedEnergyScreen>();

    Part<engine::Button>(screen, "Header/Buttons/OtherGames").Click();
    // The fixture's store links only count the call, so no page is really opened.
    EXPECT_EQ(StoreLinks.OtherGamesOpened, 1);
    EXPECT_EQ(screens.CurrentScreen(), &screen) << "the store page opens outside the game";
}

TEST_F(LevelsScreenTest, TheEnergyButtonShowsTheEnergy) {
    LevelsScreen& screen = OpenLevelsScreen();
    Loop.RunFrame();
    EXPECT_EQ(Part<engine::Text>(screen, "Header/Buttons/Energy/Count").GetText(), "20/20");
}

TEST_F(LevelsScreenTest, TheOtherGamesButtonIsOfferedOnlyWithAPageToOpen) {
    // Removed before the first showing, so that the screen finds no link when it decides about the
    // button.
    StoreLinks.OtherGames.reset();
    LevelsScreen& screen = OpenLevelsScreen();
    EXPECT_FALSE(Part<engine::Button>(screen, "Header/Buttons/OtherGames").Object().ActiveSelf());
    StoreLinks.OtherGames = "https://store.example/developer/tessera";
    // The link changed while the screen was up; a new showing lets the screen read it again.
    ShowAgain(screen);
    EXPECT_TRUE(Part<engine::Button>(screen, "Header/Buttons/OtherGames").Object().ActiveSelf());
}

TEST_F(LevelsScreenTest, TheRatePromptIsOfferedOnShowingFromTheSixthPuzzleOfTheRunAndOnceARun) {
    LevelsScreen& screen = OpenLevelsScreen();
    EXPECT_FALSE(IsUp<menus::RateScreen>());
    levels::CategoryModel& nature = Category("Nature");
    // Completes the models directly, without the play screen: indexes 0 to 4 make five puzzles,
    // one short of the prompt.
    for (int i = 0; i < 5; ++i) {
        nature.Levels[static_cast<std::size_t>(i)]->Complete();
    }
    ShowAgain(screen);
    EXPECT_FALSE(IsUp<menus::RateScreen>()) << "five puzzles are not enough";

    nature.Levels[5]->Complete();
    ShowAgain(screen);
    // The checks below read the top of the screen list and press back, which tells something about
    // the prompt only if it is up.
    ASSERT_TRUE(IsUp<menus::RateScreen>());
    EXPECT_EQ(_scene->ScreenManager()->TopScreens().back(),
              &_scene->ScreenManager()->GetScreen<menus::RateScreen>())
        << "the prompt lies above the levels screen";
    EXPECT_TRUE(_scene->ScreenManager()->HandleBack());
    EXPECT_FALSE(IsUp<menus::RateScreen>()) << "back closes the prompt first";
    EXPECT_EQ(_scene->ScreenManager()->CurrentScreen(), &screen);

    // With seven puzzles finished the count is still high enough, so only the once-a-run rule can
    // keep the prompt away.
    nature.Levels[6]->Complete();
    ShowAgain(screen);
    EXPECT_FALSE(IsUp<menus::RateScreen>()) << "once a run";
}
