/*
 * Checks how a screen manager keeps three things in step: the current screen, the stack that
 * GoBack walks, and the list of screens that are up, overlays included. Showing a screen at the
 * top replaces what is up, while an overlay is added to the list and leaves the current screen as
 * it is. The tests compare that list with the active state of the objects and with the journal,
 * since a screen can be remembered by the manager without being visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "tests/core/scenes/ScreensFixture.h"

namespace tessera::core::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The main scene shown, so its screen manager is shown too.
class ScreenManagerTest : public ScreensFixture {
protected:
    // Showing the scene already makes the home screen, so GetScreen just fetches it. The journal
    // is cleared last, so that tests don't see the init and show lines of this setup.
    ScreenManagerTest() {
        main = &scenes->ShowScene<TestMainScene>();
        screens = main->ScreenManager();
        home = &screens->GetScreen<HomeScreen>();
        journal.Lines.clear();
    }

    std::vector<ScreenViewModel*> Top() const { return screens->TopScreens(); }

    TestMainScene* main = nullptr;
    ScreenManager* screens = nullptr;
    HomeScreen* home = nullptr;
};

TEST_F(ScreenManagerTest, FirstShownSceneHasItsDefaultScreenAloneAndActive) {
    EXPECT_EQ(screens->CurrentScreen(), home);
    EXPECT_EQ(&screens->DefaultScreen(), home);
    EXPECT_THAT(Top(), ElementsAre(home));
    EXPECT_TRUE(screens->ScreenStack().empty());
    EXPECT_TRUE(Up(*home));
    EXPECT_TRUE(screens->Showed());
    // Made under the main canvas, filled, initialized once, and owned by this manager.
    EXPECT_EQ(home->GetTransform().Parent(), &CanvasTransform());
    EXPECT_TRUE(home->Filled());
    EXPECT_EQ(home->InitializeCount, 1);
    EXPECT_EQ(home->ScreenManager, screens);
}

TEST_F(ScreenManagerTest, DefaultScreenIsNeverPushed) {
    auto& levels = screens->ShowAtTop<LevelsScreen>();
    // The default screen is where GoBack ends once the stack is empty, so it needs no entry of its
    // own.
    EXPECT_TRUE(screens->ScreenStack().empty());
    EXPECT_FALSE(Up(*home));
    EXPECT_TRUE(Up(levels));

    EXPECT_TRUE(screens->GoBack());
    EXPECT_EQ(screens->CurrentScreen(), home);
    EXPECT_TRUE(screens->ScreenStack().empty());
    EXPECT_TRUE(Up(*home));
    EXPECT_FALSE(Up(levels));
}

TEST_F(ScreenManagerTest, GoBackWalksTheChainAndEndsWithFalse) {
    auto& a = screens->ShowAtTop<LevelsScreen>();
    auto& b = screens->ShowAtTop<GalleryScreen>();
    // Of home, a and b, only a is stacked: home is the default screen and b is the current one.
    EXPECT_THAT(screens->ScreenStack(), ElementsAre(&a));
    EXPECT_EQ(screens->CurrentScreen(), &b);

    EXPECT_TRUE(screens->GoBack());
    EXPECT_EQ(screens->CurrentScreen(), &a);
    EXPECT_TRUE(Up(a));
    EXPECT_FALSE(Up(b));
    EXPECT_TRUE(screens->GoBack());
    EXPECT_EQ(screens->CurrentScreen(), home);
    EXPECT_TRUE(Up(*home));
    EXPECT_FALSE(Up(a));

    journal.Lines.clear();
    // At the default screen with an empty stack there is nowhere to go, so the call answers false
    // and must not hide or show anything, as the empty journal confirms.
    EXPECT_FALSE(screens->GoBack());
    EXPECT_EQ(screens->CurrentScreen(), home);
    EXPECT_THAT(Top(), ElementsAre(home));
    EXPECT_TRUE(journal.Lines.empty());
}

TEST_F(ScreenManagerTest, OverlayShownTwiceIsUpTwiceAndOneHideTakesBothDown) {
    auto& dialog = screens->ShowOverlay<DialogScreen>();
    EXPECT_EQ(&screens->ShowOverlay<DialogScreen>(), &dialog);
    // The second call adds another entry for the same object, not a second copy.
    EXPECT_THAT(Top(), ElementsAre(home, &dialog, &dialog));
    EXPECT_TRUE(Up(dialog));
    EXPECT_EQ(screens->CurrentScreen(), home);
    journal.Lines.clear();

    EXPECT_EQ(&screens->HideOverlay<DialogScreen>(), &dialog);

    EXPECT_THAT(Top(), ElementsAre(home));
    EXPECT_FALSE(Up(dialog));
    // Two entries leave the list but the screen is told once, so showings and hidings of an
    // overlay need not be balanced.
    EXPECT_THAT(journal.Lines, ElementsAre("DialogScreen hide"));
    // Hiding again finds nothing to take down.
    screens->HideOverlay<DialogScreen>();
    EXPECT_THAT(journal.Lines, ElementsAre("DialogScreen hide"));
}

TEST_F(ScreenManagerTest, OverlayIsDrawnAboveTheOtherScreens) {
    auto& dialog = screens->ShowOverlay<DialogScreen>();
    screens->ShowAtTop<LevelsScreen>();
    screens->ShowOverlay<DialogScreen>();
    // The dialog existed before LevelsScreen, so its second showing has to move it to the last
    // place among the canvas children.
    EXPECT_EQ(dialog.GetTransform().GetSiblingIndex(), CanvasTransform().ChildCount() - 1);
}

TEST_F(ScreenManagerTest, ShowAtTopHidesOverlaysAndGoBackDoesNotBringThemBack) {
    auto& dialog = screens->ShowOverlay<DialogScreen>();
    auto& levels = screens->ShowAtTop<LevelsScreen>();
    EXPECT_FALSE(Up(dialog));
    // Overlays are not part of the history: the list goes from home and dialog to levels alone,
    // and GoBack then restores home without the dialog.
    EXPECT_THAT(Top(), ElementsAre(&levels));

    EXPECT_TRUE(screens->GoBack());
    EXPECT_THAT(Top(), ElementsAre(home));
    EXPECT_FALSE(Up(dialog));
}

TEST_F(ScreenManagerTest, ShowingCallsOnShowBeforeActivatingAndHidingOnHideAfter) {
    auto& levels = screens->GetScreen<LevelsScreen>();
    journal.Lines.clear();
    screens->ShowAtTop(levels);
    EXPECT_THAT(journal.Lines, ElementsAre("HomeScreen hide", "LevelsScreen show"));
    // Both flags were captured inside the callbacks. ActiveWhenShown also starts at false, so it
    // means something only together with the "LevelsScreen show" line checked above.
    EXPECT_FALSE(levels.ActiveWhenShown);
    EXPECT_FALSE(home->ActiveWhenHidden);
}

TEST_F(ScreenManagerTest, OverlayThatAScreenBringsUpAsItIsShownLiesAboveIt) {
    auto& levels = screens->GetScreen<LevelsScreen>();
    // This runs inside the screen's OnShow, so ShowOverlay enters the manager again while
    // ShowAtTop is still at work. The list must still end up with levels below the dialog.
    levels.WhenShown = [this] { screens->ShowOverlay<DialogScreen>(); };
    auto& dialog = screens->GetScreen<DialogScreen>();

    screens->ShowAtTop(levels);
    EXPECT_THAT(Top(), ElementsAre(&levels, &dialog)) << "back reaches the overlay first";
    EXPECT_EQ(screens->CurrentScreen(), &levels);
    EXPECT_TRUE(Up(dialog));

    // The same when the screen comes back with its scene.
    screens->HideOverlay<DialogScreen>();
    main->ScreenManager()->OnHide();
    // OnShow shows levels again, which runs WhenShown again and so brings back the dialog that was
    // just taken out.
    main->ScreenManager()->OnShow();
    EXPECT_THAT(Top(), ElementsAre(&levels, &dialog));
}

TEST_F(ScreenManagerTest, ScreenShowAsksItsManager) {
    auto& levels = screens->GetScreen<LevelsScreen>();
    EXPECT_FALSE(Up(levels));  // made, not shown: the template's inactive state
    levels.Show();
    EXPECT_EQ(screens->CurrentScreen(), &levels);
    EXPECT_TRUE(Up(levels));
}

TEST_F(ScreenManagerTest, ScreensAreMadeOnceAndReused) {
    auto& first = screens->GetScreen<LevelsScreen>();
    screens->ShowAtTop<LevelsScreen>();
    screens->GoBack();
    EXPECT_EQ(&screens->ShowAtTop<LevelsScreen>(), &first);
    EXPECT_EQ(first.InitializeCount, 1);
}

TEST_F(ScreenManagerTest, ScreenWithoutATemplateNamesItsPath) {
    // Counted before the failing call, to show that no half-made child is left under the canvas.
    const int children = CanvasTransform().ChildCount();
    try {
        screens->ShowAtTop<GhostScreen>();
        FAIL() << "no error";
    } catch (const engine::MissingArgumentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Blueprints/Screens/Ghost/GhostScreen"));
    }
    EXPECT_EQ(CanvasTransform().ChildCount(), children);
    EXPECT_EQ(screens->CurrentScreen(), home);
}

TEST_F(ScreenManagerTest, TemplateWithoutTheScreenClassIsAnInvalidConversion) {
    EXPECT_THROW(screens->GetScreen<WrongScreen>(), engine::InvalidConversionError);
    // PlainScreen derives from Component alone, so asking for it through its ViewType has to fail
    // at run time.
    EXPECT_THROW(screens->GetScreen(ViewType::Of<PlainScreen>()), engine::InvalidConversionError);
    // The half-made copies stay out of sight, and nothing was registered: asking again fails again.
    for (int i = 0; i < CanvasTransform().ChildCount(); ++i) {
        engine::SceneObject& child = CanvasTransform().GetChild(i)->Object();
        if (child.Name == "WrongScreen" || child.Name == "PlainScreen") {
            EXPECT_FALSE(child.ActiveSelf()) << child.Name;
        }
    }
    EXPECT_THROW(screens->GetScreen<WrongScreen>(), engine::InvalidConversionError);
    EXPECT_EQ(screens->CurrentScreen(), home);
}

TEST_F(ScreenManagerTest, HiddenManagerOnlyRemembersAndOverlaysStillShow) {
    // From here ShowAtTop only changes which screen is current; nothing it chooses becomes visible
    // until OnShow below.
    main->OnHide();
    EXPECT_FALSE(screens->Showed());
    EXPECT_FALSE(Up(*home));
    auto& levels = screens->ShowAtTop<LevelsScreen>();
    EXPECT_FALSE(Up(levels));
    // An overlay shows whether or not the manager is shown.
    auto& dialog = screens->ShowOverlay<DialogScreen>();
    EXPECT_TRUE(Up(dialog));
    screens->HideOverlay<DialogScreen>();
    EXPECT_TRUE(Up(dialog));  // taken out of the list; not hidden while the manager is hidden

    main->OnShow();
    // The screen chosen while hidden comes up in place of home, which was up before the manager
    // was hidden.
    EXPECT_TRUE(Up(levels));
    EXPECT_FALSE(Up(*home));
}

}  // namespace tessera::core::test
