// The level play overlay on the real loop, opened by a tile of the levels screen: the piece count
// of each difficulty, the difficulty remembered per level for the run, continue for a saved puzzle
// and new game otherwise, and energy spent only for a new game.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/QuitConfirmScreen.h"
#include "menus/play/LevelPlayScreen.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;
using menus::LevelPlayScreen;
using puzzle::Difficult;

namespace {

// Brings the loop to the levels screen with all tiles built, so a test can start with Open.
// Launcher, from the base fixture, records what the overlay starts and spends, and tests set its
// Saved and EnoughEnergy to arrange their case.
class LevelPlayScreenTest : public menus::test::MenuScreensFixture {
protected:
    LevelPlayScreenTest() {
        UploadPictures();
        menus::MainScene& scene = ShowMainScene();
        _scene = &scene;
        Current<menus::MainMenuScreen>(scene)->OnPlayClick();
        _levels = Current<menus::LevelsScreen>(scene);
        // Level reads the model through its tile, so the tiles must all exist before the levels
        // below are completed.
        RunUntil([&] { return _levels->Levels().Count() == 20; });
        // The first three levels are open.
        Category("Nature").OnLevelComplete(Level(0));
        // Completing a level opens the one after it, so with the first two done index 2 is open as
        // well and can be clicked.
        Category("Nature").OnLevelComplete(Level(1));
    }

    levels::LevelModel& Level(int index) { return _levels->Levels()[index]->Level(); }

    // Clicks the tile as the player does and returns the overlay it opened.
    LevelPlayScreen& Open(int index) {
        _levels->Levels()[index]->Click();
        Loop.RunFrame();
        auto& play = _scene->ScreenManager()->GetScreen<LevelPlayScreen>();
        EXPECT_TRUE(play.Object().ActiveSelf());
        return play;
    }

    // A missing child or text component gives "(none)", so a wrong path shows up as a failed
    // comparison that names what was found.
    static std::string TextAt(LevelPlayScreen& play, const char* path) {
        const engine::Transform* found = play.GetTransform().Find(path);
        const engine::Text* text = found != nullptr ? found->Object().GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("(none)");
    }

    // The path must lead to an existing child that has a button. The result is not checked for
    // null here.
    static void Press(LevelPlayScreen& play, const char* path) {
        play.GetTransform().Find(path)->Object().GetComponent<engine::Button>()->Click();
    }

    menus::MainScene* _scene = nullptr;
    menus::LevelsScreen* _levels = nullptr;
};

}  // namespace

// The count is columns times rows: 4 x 3 = 12, 6 x 4 = 24, 8 x 6 = 48. Each choice carries the
// text twice, plain and inside its highlight, and both copies must be filled.
TEST_F(LevelPlayScreenTest, EachDifficultyShowsItsPieceCountInBothLooks) {
    LevelPlayScreen& play = Open(0);
    // The test levels are 4x3, 6x4 and 8x6.
    EXPECT_EQ(TextAt(play, "Panel/EasyChoice/Count"), "12 pieces");
    EXPECT_EQ(TextAt(play, "Panel/EasyChoice/Highlight/Count"), "12 pieces");
    EXPECT_EQ(TextAt(play, "Panel/MediumChoice/Count"), "24 pieces");
    EXPECT_EQ(TextAt(play, "Panel/HardChoice/Highlight/Count"), "48 pieces");
}

TEST_F(LevelPlayScreenTest, PieceCountsFollowALanguageChangeWhileShown) {
    LevelPlayScreen& play = Open(0);
    // No frame runs and nothing is reopened before the checks, so the change itself must refresh
    // the shown texts.
    Container().Resolve<core::LocalizationService>()->SetLocalization(core::Language::Russian);
    // Russian picks the noun form by the number: 24 ends in 4 and takes "детали", 48 ends in 8 and
    // takes "деталей". Swapping the word alone would not do.
    EXPECT_EQ(TextAt(play, "Panel/MediumChoice/Count"), "24 детали");
    EXPECT_EQ(TextAt(play, "Panel/HardChoice/Count"), "48 деталей");
}

TEST_F(LevelPlayScreenTest, DifficultyIsRememberedPerLevelForTheRun) {
    LevelPlayScreen& play = Open(0);
    EXPECT_EQ(play.Difficult(), Difficult::Easy) << "a level opened for the first time";
    Press(play, "Panel/HardChoice");
    EXPECT_TRUE(play.GetTransform().Find("Panel/HardChoice/Highlight")->Object().ActiveSelf());
    EXPECT_FALSE(play.GetTransform().Find("Panel/EasyChoice/Highlight")->Object().ActiveSelf());
    Press(play, "Panel/Close");
    EXPECT_FALSE(play.Object().ActiveSelf());
    // Lets the closing finish before the same tile is clicked again.
    Loop.RunFrame();
    EXPECT_EQ(Open(0).Difficult(), Difficult::Hard);
    Press(play, "Panel/Close");
    Loop.RunFrame();
    // The choice is kept per level, so Hard on the first level must not carry over to the second
    // through the shared overlay.
    EXPECT_EQ(Open(1).Difficult(), Difficult::Easy) << "another level still starts at Easy";
}

TEST_F(LevelPlayScreenTest, SavedPuzzleContinuesForFreeAndANewGameSpendsEnergy) {
    // A save belongs to a level and a difficulty together. Nature_1 is saved at Medium, so the
    // overlay offers a new game at Easy and continue at Medium.
    Launcher.Saved.insert({"Nature_1", Difficult::Medium});
    LevelPlayScreen& play = Open(0);
    EXPECT_FALSE(play.ShowsContinue()) << "nothing saved at Easy";
    Press(play, "Panel/MediumChoice");
    EXPECT_TRUE(play.ShowsContinue());
    Press(play, "Panel/Play");
    EXPECT_EQ(Launcher.EnergySpent, 0);
    ASSERT_EQ(Launcher.Started.size(), 1u);
    EXPECT_EQ(Launcher.Started[0], (std::pair<std::string, Difficult>{"Nature_1", Difficult::Medium}));
    EXPECT_FALSE(play.Object().ActiveSelf()) << "the overlay hides itself";

    Loop.RunFrame();
    LevelPlayScreen& again = Open(0);
    // The overlay has remembered Medium from the first visit, where the save would be continued,
    // so Easy must be chosen to get a new game.
    Press(again, "Panel/EasyChoice");
    EXPECT_FALSE(again.ShowsContinue());
    Press(again, "Panel/Play");
    // The total over both starts: the continued puzzle cost nothing and the new game cost one.
    EXPECT_EQ(Launcher.EnergySpent, 1);
    EXPECT_EQ(Launcher.Started.size(), 2u);
}

TEST_F(LevelPlayScreenTest, WithoutEnoughEnergyNothingStartsAndTheEnergyScreenComes) {
    Launcher.EnoughEnergy = false;
    LevelPlayScreen& play = Open(0);
    Press(play, "Panel/Play");
    EXPECT_TRUE(Launcher.Started.empty());
    EXPECT_EQ(Launcher.NeedEnergyShown, 1);
    // The overlay stays open, so the player's choice is not lost when the start is refused.
    EXPECT_TRUE(play.Object().ActiveSelf());
}

TEST_F(LevelPlayScreenTest, ADoubleClickOnPlayStartsTheLevelOnceAndPlayIsEnabledNextTime) {
    LevelPlayScreen& play = Open(2);
    // Kept across the reopening below, which works because the overlay and its button are the same
    // objects each time.
    auto* button = play.GetTransform().Find("Panel/Play")->Object().GetComponent<engine::Button>();
    // Both clicks arrive before the overlay has gone: the second finds play disabled.
    button->Click();
    button->Click();
    EXPECT_EQ(Launcher.Started.size(), 1u);
    Loop.RunFrame();
    Open(2);
    // The first click disabled the button. Showing the overlay again has to enable it, or the
    // level could not be started a second time.
    EXPECT_TRUE(button->Interactable());
}

TEST_F(LevelPlayScreenTest, BackClosesTheOverlayFirstThenLeavesTheLevelsScreen) {
    LevelPlayScreen& play = Open(0);
    // One screen manager handles each back press in this test, and each press may undo just the
    // topmost step: overlay, then levels screen, then the question on the main menu.
    core::ScreenManager& screens = *_scene->ScreenManager();
    EXPECT_TRUE(screens.HandleBack());
    EXPECT_FALSE(play.Object().ActiveSelf());
    EXPECT_TRUE(_levels->Object().ActiveSelf()) << "one back press, one step";
    EXPECT_TRUE(screens.HandleBack());
    EXPECT_NE(Current<menus::MainMenuScreen>(*_scene), nullptr);
    EXPECT_TRUE(screens.HandleBack()) << "on the main menu back asks whether to quit";
    EXPECT_TRUE(screens.GetScreen<menus::QuitConfirmScreen>().Object().ActiveSelf());
}
