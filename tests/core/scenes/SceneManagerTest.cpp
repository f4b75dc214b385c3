/*
 * Drives the scene manager through fetching, showing and hiding scenes and through failing to make
 * them, using the kernel and templates that ScreensFixture sets up. Each test has a fresh fixture,
 * so no scene exists until the test asks for one. Results are read from the active state of
 * objects and from the journal, into which screens write as they are shown and hidden. Where the
 * order of those lines matters, the journal is cleared just before the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scenes/SceneManager.h"
#include "engine/runtime/Errors.h"
#include "tests/core/scenes/ScreensFixture.h"

namespace tessera::core::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SceneManagerTest : public ScreensFixture {};

TEST_F(SceneManagerTest, ShowSceneMakesTheSceneOnceAtTheRootFilledAndInitialized) {
    EXPECT_EQ(scenes->CurrentSceneBehaviour(), nullptr);
    EXPECT_EQ(scenes->TryGet<TestMainScene>(), nullptr);

    auto& main = scenes->ShowScene<TestMainScene>();

    EXPECT_EQ(scenes->CurrentSceneBehaviour(), &main);
    EXPECT_EQ(main.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(main.Object().ActiveSelf());
    EXPECT_EQ(main.SceneManager(), scenes);
    EXPECT_EQ(main.InitializeCount, 1);
    EXPECT_EQ(scenes->TryGet<TestMainScene>(), &main);
    // A second request has to return the same object, and the count of 1 below shows that it was
    // not initialized again.
    EXPECT_EQ(&scenes->ShowScene<TestMainScene>(), &main);
    EXPECT_EQ(main.InitializeCount, 1);
}

TEST_F(SceneManagerTest, GetMakesTheSceneInactiveWithItsScreensButShowsNothing) {
    auto& puzzle = scenes->Get<TestPuzzleScene>();
    EXPECT_FALSE(puzzle.Object().ActiveSelf());
    EXPECT_EQ(scenes->CurrentSceneBehaviour(), nullptr);
    // The creation step ran while the copy was made: the screens exist already.
    ASSERT_NE(puzzle.ScreenManager(), nullptr);
    auto& board = puzzle.ScreenManager()->DefaultScreen();
    // Being current is only remembered at this point: the screen is chosen, but its object stays
    // inactive until the manager is shown.
    EXPECT_EQ(puzzle.ScreenManager()->CurrentScreen(), &board);
    EXPECT_FALSE(board.Object().ActiveSelf());
    EXPECT_FALSE(puzzle.ScreenManager()->Showed());
}

TEST_F(SceneManagerTest, ShowingAnotherSceneHidesTheFirstAndBringsBackExactlyItsUpScreens) {
    auto& main = scenes->ShowScene<TestMainScene>();
    ScreenManager& mainScreens = *main.ScreenManager();
    auto& home = mainScreens.GetScreen<HomeScreen>();
    auto& levels = mainScreens.ShowAtTop<LevelsScreen>();
    auto& dialog = mainScreens.ShowOverlay<DialogScreen>();
    // Made but not shown, so it must stay down when the scene returns, as must home, which levels
    // has covered.
    auto& gallery = mainScreens.GetScreen<GalleryScreen>();

    auto& puzzle = scenes->ShowScene<TestPuzzleScene>();

    EXPECT_EQ(scenes->CurrentSceneBehaviour(), &puzzle);
    EXPECT_FALSE(main.Object().ActiveSelf());
    EXPECT_TRUE(puzzle.Object().ActiveSelf());
    // Screens hang under the main canvas and not under their scene, so deactivating the scene
    // object alone would leave them visible.
    for (const engine::Component* screen :
         {static_cast<engine::Component*>(&home), static_cast<engine::Component*>(&levels),
          static_cast<engine::Component*>(&dialog)}) {
        EXPECT_FALSE(Up(*screen)) << screen->ClassName();
    }
    EXPECT_TRUE(Up(puzzle.ScreenManager()->DefaultScreen()));

    journal.Lines.clear();
    scenes->ShowScene<TestMainScene>();

    EXPECT_TRUE(Up(levels));
    EXPECT_TRUE(Up(dialog));
    EXPECT_FALSE(Up(home));
    EXPECT_FALSE(Up(gallery));
    EXPECT_FALSE(Up(puzzle.ScreenManager()->DefaultScreen()));
    EXPECT_THAT(mainScreens.TopScreens(), ElementsAre(&levels, &dialog));
    EXPECT_THAT(mainScreens.ScreenStack(), ElementsAre());
    // The outgoing scene's screen goes down first, then the returning list comes up from bottom to
    // top; home has no line because it was not up.
    EXPECT_THAT(journal.Lines, ElementsAre("BoardScreen hide", "LevelsScreen show", "DialogScreen show"));
}

TEST_F(SceneManagerTest, ShowingTheCurrentSceneAgainHidesAndShowsIt) {
    auto& main = scenes->ShowScene<TestMainScene>();
    journal.Lines.clear();
    main.Show();
    EXPECT_THAT(journal.Lines, ElementsAre("HomeScreen hide", "HomeScreen show"));
    EXPECT_TRUE(main.Object().ActiveSelf());
}

TEST_F(SceneManagerTest, HideByClassHidesAnExistingSceneOnly) {
    auto& main = scenes->ShowScene<TestMainScene>();
    // Hiding looks the scene up and does not make it, so the puzzle scene must still not exist
    // afterwards.
    scenes->Hide(ViewType::Of<TestPuzzleScene>());
    EXPECT_EQ(scenes->TryGet<TestPuzzleScene>(), nullptr);
    scenes->Hide(ViewType::Of<TestMainScene>());
    EXPECT_FALSE(main.Object().ActiveSelf());
    EXPECT_FALSE(Up(main.ScreenManager()->DefaultScreen()));
}

TEST_F(SceneManagerTest, SceneWithoutATemplateNamesItsPathAndIsNotRegistered) {
    try {
        scenes->ShowScene<GhostScene>();
        FAIL() << "no error";
    } catch (const engine::MissingArgumentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Blueprints/Scenes/Ghost/GhostScene"));
    }
    // FAIL leaves the test, so these checks run only after the expected error. A failed creation
    // must leave no entry that a later lookup could hand out.
    EXPECT_EQ(scenes->TryGet<GhostScene>(), nullptr);
    EXPECT_EQ(scenes->CurrentSceneBehaviour(), nullptr);
}

TEST_F(SceneManagerTest, TemplateWithoutTheSceneClassIsAnInvalidConversion) {
    EXPECT_THROW(scenes->Get<BrokenScene>(), engine::InvalidConversionError);
    EXPECT_EQ(scenes->TryGet<BrokenScene>(), nullptr);
    // The copy is made before the missing class is noticed, so it remains in the scene under the
    // template's name, inactive and unregistered.
    engine::SceneObject* left = scene.Find("BrokenScene");
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->ActiveSelf());
}

}  // namespace tessera::core::test
