// The puzzle screen over the board on the fixed-step loop, with scripted fingers through the event
// system: the panel filled by the scatter, drags that begin on a slot (scroll, pull out, return,
// snap, the last piece), a board piece dropped over the panel, one panel drag at a time, nothing
// of the screen blocking the pieces, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/LevelImageService.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelService.h"
#include "levels/LevelStateService.h"
#include "puzzle/screen/IRateScreenOpener.h"
#include "puzzle/screen/PuzzleComplateScreen.h"
#include "services/RateService.h"
#include "tests/puzzle/screen/PuzzleScreenFixture.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

// Plays the puzzle screen through scripted fingers and checks where each piece ends up: in a panel
// slot, under the finger, loose on the board or placed in its cell. The helpers cut a drag into
// begin, move and release, with a frame after each step, so a test can look at the screen's drag
// state in between. The classes further down derive from this one and bind more services into the
// same container, then resolve the screen again: one set for the next level, one for the rating
// prompt. Animations are passed by running the loop for their known durations.
class PuzzleScreenTest : public PuzzleScreenFixture {
protected:
    // A new puzzle of this grid, scattered into the panel and settled.
    PuzzleModel& NewPuzzleInThePanel(int columns, int rows) {
        PuzzleModel& shown = ShowPuzzle(PublishedLevel(columns, rows));
        // Waits for the scatter to end and the last slots to grow, with a tenth of a second to
        // spare; before that, slot positions and sizes are still changing.
        RunSeconds(board->ScatterDuration() + UiPuzzleItemViewModel::GrowDuration + 0.1);
        return shown;
    }

    // The screen point of a piece's cell on the board.
    Vector2 ScreenOfCell(const PuzzleItemViewModel& piece) const {
        // The result depends on where the board camera stands now, so it has to be read again
        // after a zoom or a camera move.
        const Vector3 cell = board->PieceContainer().TransformPoint(CellOf(piece));
        return Vector2(board->CameraController().Camera().WorldToScreenPoint(cell));
    }

    // A finger goes down on the slot and starts a drag by moving a little up the panel.
    Vector2 BeginOnSlot(const UiPuzzleItemViewModel& slot, int finger = 0) {
        Vector2 at = ScreenOfSlot(slot);
        fingers.Down(finger, at);
        fingers.RunFrame();
        // Moving up rather than sideways keeps the finger over the panel, so the drag begins as a
        // scroll. The scroll test checks that state right after this call. The new position is
        // returned so that a test can continue from it.
        at += Vector2(0.0f, 20.0f);
        fingers.Move(finger, at);
        fingers.RunFrame();
        return at;
    }
    void MoveTo(Vector2 at, int finger = 0) {
        fingers.Move(finger, at);
        fingers.RunFrame();
    }
    void Release(Vector2 at, int finger = 0) {
        fingers.Up(finger, at);
        fingers.RunFrame();
    }

    // The slot holds the piece as a waiting piece.
    static void ExpectInSlot(const PuzzleItemViewModel& piece, const UiPuzzleItemViewModel& slot) {
        EXPECT_TRUE(piece.InBuffer);
        // The fixture's interface camera draws the UI layer alone, so a piece waiting in a slot
        // has to be on that layer to be seen there.
        EXPECT_EQ(piece.Object().Layer(), engine::Layers::UI);
        EXPECT_EQ(piece.GetTransform().Parent(), &slot.GetTransform());
    }
};

TEST_F(PuzzleScreenTest, TheScatterPutsEveryNewPieceIntoItsOwnFullSlotWithDepthsByOrderOfAddition) {
    NewPuzzleInThePanel(4, 3);

    const std::vector<UiPuzzleItemViewModel*> slots = Slots();
    // Fatal, because the loop below indexes twelve slots.
    ASSERT_EQ(slots.size(), 12u);
    std::vector<PuzzleItemViewModel*> pieces;
    for (int i = 0; i < 12; ++i) {
        const UiPuzzleItemViewModel& slot = *slots[static_cast<std::size_t>(i)];
        ExpectInSlot(*slot.Model(), slot);
        // The depth falls with the order of adding: the first of twelve pieces lies at 0.12 and
        // the last at 0.01.
        EXPECT_FLOAT_EQ(slot.Model()->GetTransform().LocalPosition().z, static_cast<float>(12 - i) * 0.01f);
        EXPECT_FLOAT_EQ(slot.Rect().Height(), slot.Size());
        EXPECT_FLOAT_EQ(slot.Rect().Width(), slot.Size());
        pieces.push_back(slot.Model());
    }
    // Sorting the pointers brings equal ones together, which std::unique needs. It returns the end
    // when no piece sits in two slots.
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(std::unique(pieces.begin(), pieces.end()), pieces.end()) << "one slot per piece";
    EXPECT_TRUE(screen->Panel().Object().ActiveSelf());
    EXPECT_FALSE(screen->NextLevelButton().Object().ActiveSelf());
}

TEST_F(PuzzleScreenTest, APanelDragThatStaysOverThePanelOnlyScrolls) {
    NewPuzzleInThePanel(4, 3);
    UiPuzzleItemViewModel& slot = ShownSlot(0);
    PuzzleItemViewModel& piece = *slot.Model();
    engine::RectTransform& content = *screen->ScrollRect().Content();
    // A copy, since the content moves during the drag and is compared with this position
    // afterwards.
    const Vector2 contentBefore = content.AnchoredPosition();

    Vector2 at = BeginOnSlot(slot);
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Scroll);
    // The board's flag is set during a panel drag as well, not just while a piece is being moved.
    EXPECT_TRUE(board->Drag);
    // Up the panel and sideways inside it: a scroll whatever the direction.
    at += Vector2(-40.0f, 120.0f);
    MoveTo(at);
    EXPECT_TRUE(screen->ScrollRect().Dragging());
    Release(at);

    EXPECT_GT(content.AnchoredPosition().y, contentBefore.y) << "the content followed the finger up";
    ExpectInSlot(piece, slot);
    EXPECT_EQ(Slots().size(), 12u);
    // The drag state is an optional and is empty between drags, so a released scroll must leave no
    // value behind.
    EXPECT_FALSE(screen->CurrentDragState().has_value());
    EXPECT_FALSE(board->Drag);
}

TEST_F(PuzzleScreenTest, ADragThatCrossesIntoTheBoardPullsThePieceOutAtTheCrossing) {
    NewPuzzleInThePanel(4, 3);
    UiPuzzleItemViewModel& slot = ShownSlot(0);
    PuzzleItemViewModel& piece = *slot.Model();

    Vector2 at = BeginOnSlot(slot);
    // Ten pixels inside the panel's left edge is still a scroll; the next move, to twelve pixels
    // outside it, is the one that changes the state.
    MoveTo({PanelLeft() + 10.0f, at.y});
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Scroll) << "still over the panel";
    ExpectInSlot(piece, slot);

    const Vector2 crossing{PanelLeft() - 12.0f, at.y};
    MoveTo(crossing);
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Puzzle);
    EXPECT_FALSE(piece.InBuffer);
    EXPECT_EQ(piece.Object().Layer(), engine::Layers::Default);
    // Leaving the slot changes the piece's parent and layer together. It now belongs to the
    // board's container, on the Default layer.
    EXPECT_EQ(piece.GetTransform().Parent(), &board->PieceContainer());
    EXPECT_NEAR(ScreenOf(piece).x, crossing.x, 1.0f);
    EXPECT_NEAR(ScreenOf(piece).y, crossing.y, 1.0f);
    EXPECT_FALSE(screen->ScrollRect().Dragging()) << "the panel stopped scrolling at the crossing";
    EXPECT_EQ(Slots().size(), 12u) << "the collapsing slot stays until the release";

    // Back over the panel it stays a piece drag.
    const Vector2 overPanel{PanelLeft() + 60.0f, at.y - 100.0f};
    // The change from scroll to piece goes one way within a drag: coming back over the panel must
    // not start the scrolling again.
    MoveTo(overPanel);
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Puzzle);
    EXPECT_NEAR(ScreenOf(piece).x, overPanel.x, 1.0f);
    Release(overPanel);
}

TEST_F(PuzzleScreenTest, APiecePulledOutAndReleasedOverThePanelReturnsToItsSlotWhichGrowsBack) {
    NewPuzzleInThePanel(4, 3);
    // The second place is used because it has a neighbour on both sides, so a return to the wrong
    // place would show in the index.
    UiPuzzleItemViewModel& slot = ShownSlot(1);
    PuzzleItemViewModel& piece = *slot.Model();
    const int place = slot.GetTransform().GetSiblingIndex();

    const Vector2 at = BeginOnSlot(slot);
    MoveTo(BoardPoint());
    RunSeconds(UiPuzzleItemViewModel::CollapseDuration + 0.05);
    // A slot of zero height would still have the layout's spacing on both sides. With a spacing of
    // 10, that is 20 between its neighbours; a height of -10 leaves the usual 10.
    EXPECT_FLOAT_EQ(LayoutHeight(slot), -slot.Spacing) << "collapsed without leaving a gap";
    Release({PanelLeft() + 40.0f, at.y});

    ExpectInSlot(piece, slot);
    EXPECT_EQ(SlotOf(piece), &slot);
    EXPECT_EQ(slot.GetTransform().GetSiblingIndex(), place);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.05);
    // The height is checked after the growth time has run out. A collapse still at work on the
    // slot would show here as a smaller value.
    EXPECT_FLOAT_EQ(slot.Rect().Height(), slot.Size()) << "grown back, not fought by the collapse";
    EXPECT_FALSE(board->Drag);
}

TEST_F(PuzzleScreenTest, APiecePulledOutAndReleasedOnTheBoardLosesItsSlotAndSnapsNearItsCell) {
    NewPuzzleInThePanel(4, 3);
    // Both pieces are bound before the first drag, since the places in the panel shift once a slot
    // is gone. SlotOf finds the slot of the second one later.
    PuzzleItemViewModel& far = *ShownSlot(0).Model();
    PuzzleItemViewModel& near = *ShownSlot(1).Model();

    BeginOnSlot(*SlotOf(far));
    MoveTo(BoardPoint());
    // Drops 300 pixels from the cell, towards the farther edge, so the point is out of snapping
    // range yet on the screen: a cell at y = 500 gives 200, one at y = 200 gives 500.
    const Vector2 farPoint = ScreenOfCell(far) + Vector2(0.0f, ScreenOfCell(far).y > 360.0f ? -300.0f : 300.0f);
    MoveTo(farPoint);
    Release(farPoint);
    // The slot goes with the release, unlike during the drag, when it stays in the list and
    // collapses.
    EXPECT_EQ(SlotOf(far), nullptr);
    EXPECT_EQ(Slots().size(), 11u);
    EXPECT_FALSE(far.OnPlace);
    EXPECT_FALSE(far.InBuffer);
    EXPECT_NEAR(ScreenOf(far).x, farPoint.x, 1.0f);

    // Time for the panel to close up before the next slot's screen point is read.
    RunSeconds(0.1);
    BeginOnSlot(*SlotOf(near));
    MoveTo(BoardPoint());
    // About seven pixels off the cell's centre, so the exact position checked below must come from
    // the snap and not from the finger.
    const Vector2 cell = ScreenOfCell(near) + Vector2(6.0f, -4.0f);
    MoveTo(cell);
    Release(cell);
    // The snap takes time; the position is compared to within 1e-4 and the scale exactly, so it
    // must have ended.
    RunSeconds(0.5);
    EXPECT_TRUE(near.OnPlace);
    EXPECT_NEAR(near.GetTransform().LocalPosition().x, CellOf(near).x, 1e-4f);
    EXPECT_NEAR(near.GetTransform().LocalPosition().y, CellOf(near).y, 1e-4f);
    EXPECT_EQ(near.GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_EQ(Slots().size(), 10u);
}

TEST_F(PuzzleScreenTest, TheLastPieceFromThePanelStraightIntoItsCellCompletesLikeABoardDrop) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    SaveAllPlacedButTheLast(shown);
    ShowPuzzle(shown);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.1);
    ASSERT_EQ(Slots().size(), 1u);
    PuzzleItemViewModel& last = *Slots()[0]->Model();
    int completions = 0;
    // Subscribed before the drag, because the event is expected during the release itself.
    board->EventPuzzleComplete.Add([&] { ++completions; });

    BeginOnSlot(*Slots()[0]);
    // The first move crosses the panel's edge and pulls the piece out; the second brings it to its
    // cell.
    MoveTo(BoardPoint());
    MoveTo(ScreenOfCell(last));
    Release(ScreenOfCell(last));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(last.OnPlace);
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr) << "the finished puzzle's record is gone";
    RunSeconds(1.5);

    // Still one after the finishing animation: its end must not report the completion a second
    // time.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(board->PlayAnimation());
    EXPECT_FALSE(screen->Panel().Object().ActiveSelf()) << "the panel gave way to the next-level place";
    EXPECT_FALSE(screen->NextLevelButton().Object().ActiveSelf()) << "no next level without a category";

    // The completion overlay is up over the board; its button closes only the overlay.
    auto& overlay = board->ScreenManager()->GetScreen<PuzzleComplateScreen>();
    EXPECT_TRUE(overlay.Object().ActiveSelf());
    overlay.BackButton().Click();
    EXPECT_FALSE(overlay.Object().ActiveSelf());
    EXPECT_TRUE(screen->Object().ActiveSelf());
    EXPECT_TRUE(board->Object().ActiveSelf());
}

TEST_F(PuzzleScreenTest, ABoardPieceDroppedOverThePanelJoinsItAtTheBottom) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    std::vector<core::PuzzleItemState> states;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        states.push_back({cells[i], Vector3(0.0f), PuzzleItemStateCondition::Buffer, static_cast<int>(i)});
    }
    // One of the twelve saved pieces is changed to lie loose on the board. It keeps its order
    // number 5, and the panel is left with eleven slots.
    states[5] = {cells[5], Vector3(-1.0f, 0.0f, -0.1f), PuzzleItemStateCondition::OnScene, 5};
    SaveRecord(probe, states);
    ShowPuzzle(shown);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.1);
    ASSERT_EQ(Slots().size(), 11u);
    PuzzleItemViewModel* loose = nullptr;
    for (PuzzleItemViewModel* piece : board->PuzzleItems()) {
        if (!piece->InBuffer) {
            loose = piece;
        }
    }
    ASSERT_NE(loose, nullptr);

    const Vector2 from = ScreenOf(*loose);
    // The drag goes through the board's own input rather than a slot's. It moves in six steps and
    // ends 80 pixels inside the panel.
    fingers.Drag(from, {PanelLeft() + 80.0f, 300.0f}, 6);
    fingers.RunFrame();

    ASSERT_EQ(Slots().size(), 12u);
    // The list keeps the order of adding, so the slot just made is the last one. Slots returns a
    // temporary copy of the list, but the slots it points to live on.
    UiPuzzleItemViewModel& joined = *Slots().back();
    EXPECT_EQ(joined.Model(), loose);
    ExpectInSlot(*loose, joined);
    EXPECT_EQ(joined.GetTransform().GetSiblingIndex(), joined.GetTransform().Parent()->ChildCount() - 1)
        << "at the bottom of the panel";
    // The depth of the most recently added piece, the same as the last of the twelve has after a
    // scatter.
    EXPECT_FLOAT_EQ(loose->GetTransform().LocalPosition().z, 0.01f);
}

TEST_F(PuzzleScreenTest, ASecondFingerOnAnotherSlotLeavesTheFirstPanelDragAlone) {
    NewPuzzleInThePanel(4, 3);
    UiPuzzleItemViewModel& first = ShownSlot(0);
    UiPuzzleItemViewModel& second = ShownSlot(1);
    PuzzleItemViewModel& pulled = *first.Model();

    BeginOnSlot(first, 0);
    MoveTo(BoardPoint(), 0);
    ASSERT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Puzzle);
    // The second finger goes through a full begin, move and release on its own slot while the
    // first one holds a piece.
    const Vector2 other = BeginOnSlot(second, 1);
    MoveTo(other + Vector2(0.0f, 80.0f), 1);
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Puzzle);
    Release(other + Vector2(0.0f, 80.0f), 1);
    EXPECT_EQ(screen->CurrentDragState(), PuzzleScreen::DragState::Puzzle) << "the second finger's end ends nothing";
    ExpectInSlot(*second.Model(), second);

    const Vector2 drop = BoardPoint() + Vector2(30.0f, 0.0f);
    MoveTo(drop, 0);
    // After the second finger is gone, the first must still move its piece; a drag that had lost
    // track of its finger would leave the piece behind.
    EXPECT_NEAR(ScreenOf(pulled).x, drop.x, 1.0f);
    Release(drop, 0);
    EXPECT_EQ(SlotOf(pulled), nullptr);
    EXPECT_FALSE(screen->CurrentDragState().has_value());
}

TEST_F(PuzzleScreenTest, NoRectangleOfTheScreenKeepsTheFingerFromALoosePiece) {
    NewPuzzleInThePanel(2, 2);
    BeginOnSlot(ShownSlot(0));
    MoveTo(BoardPoint());
    Release(BoardPoint());
    PuzzleItemViewModel* loosePiece = nullptr;
    for (PuzzleItemViewModel* piece : board->PuzzleItems()) {
        // Keeps the piece found so far unless this one is out of the panel. A single piece was
        // pulled out, so that is the one left at the end.
        loosePiece = piece->InBuffer ? loosePiece : piece;
    }
    ASSERT_NE(loosePiece, nullptr);
    PuzzleItemViewModel& loose = *loosePiece;

    engine::PointerEventData pointer;
    pointer.Position = ScreenOf(loose);
    std::vector<engine::RaycastResult> hits;
    // Asks the raycasters directly at the piece's point. The canvas comes before the board camera
    // there, so an interface rectangle that catches pointers would be the first hit.
    events.RaycastAll(pointer, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Object, &loose.Object()) << "the first hit is the piece, not the screen";
}

TEST_F(PuzzleScreenTest, BackSavesAnUnfinishedBoardAndLeaves) {
    PuzzleModel& shown = NewPuzzleInThePanel(4, 3);
    BeginOnSlot(ShownSlot(0));
    MoveTo(BoardPoint());
    Release(BoardPoint());

    screen->BackButton().Click();
    EXPECT_EQ(opener.Opened, 1);
    const core::PuzzleState* saved = saves->Find(shown.LevelModel(), Difficult::Easy);
    ASSERT_NE(saved, nullptr);
    int onBoard = 0;
    for (const core::PuzzleItemState& each : *saved->ItemStates) {
        // Counts whatever is not waiting in the panel, since the drop may have left the piece
        // loose or snapped it into its cell.
        onBoard += each.Condition != PuzzleItemStateCondition::Buffer ? 1 : 0;
    }
    EXPECT_EQ(onBoard, 1) << "the pulled piece is saved on the board (loose, or placed if it snapped)";
}

TEST_F(PuzzleScreenTest, BackDoesNothingFromTheLastDropUntilTheCameraResetEnds) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    SaveAllPlacedButTheLast(shown);
    ShowPuzzle(shown);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.1);
    PuzzleItemViewModel& last = *Slots()[0]->Model();
    // Zoomed in, so that the finishing move takes a while.
    fingers.Wheel(3.0f);
    fingers.RunFrame();

    BeginOnSlot(*Slots()[0]);
    MoveTo(BoardPoint());
    MoveTo(ScreenOfCell(last));
    Release(ScreenOfCell(last));
    ASSERT_TRUE(last.OnPlace);
    screen->BackButton().Click();
    // Both ways back are tried, the screen's button and the back key, and neither may leave while
    // the completion runs.
    fingers.PressBack();
    fingers.RunFrame();
    EXPECT_EQ(opener.Opened, 0);

    RunSeconds(1.5);
    ASSERT_FALSE(board->CompletionRunning());
    screen->BackButton().Click();
    // Exactly one opening in all: the two earlier attempts were dropped, not kept for later.
    EXPECT_EQ(opener.Opened, 1);
}

}  // namespace
}  // namespace tessera::puzzle::tests

namespace tessera::puzzle::tests {
namespace {

// The shipped levels and their states, so that a finished puzzle has a next level.
class PuzzleScreenNextLevelTest : public PuzzleScreenTest {
protected:
    PuzzleScreenNextLevelTest() {
        auto& container = puzzle.Container();
        container.BindSingle<levels::LevelStateService>();
        levelService = container.BindSingle<levels::LevelService>().Object();
        container.Initialize<levels::LevelService>();
        // The fixture resolved the screen before these services were bound, so it is resolved
        // again to receive them. This has to come after the binding and the initialization.
        container.ResolveAll(*screen);
        first = levelService->CategoryModels().front()->Levels[0];
        second = levelService->NextLevel(*first);
        for (levels::LevelModel* each : {first, second}) {
            client->Put(content::LevelImageService::GetFileId(*each), ::tessera::tests::MakeJpeg(64, 48));
        }
    }

    levels::LevelService* levelService = nullptr;
    levels::LevelModel* first = nullptr;
    levels::LevelModel* second = nullptr;
};

TEST_F(PuzzleScreenNextLevelTest, TheNextLevelStartsOnceAtTheSameDifficultyHoweverOftenItIsClicked) {
    ASSERT_NE(second, nullptr);
    // Medium, so that a next level falling back to Easy would be noticed. The list owns the model,
    // which keeps it alive while the board shows it.
    models.push_back(std::make_unique<PuzzleModel>(*first, Difficult::Medium));
    showTask = board->Show(*models.back());
    ::tessera::tests::RunUntil(loop, [&] { return board->PuzzleSprite() != nullptr; },
                               {.MaxFrames = 100000, .WaitForWorkers = true});

    // As once the finished puzzle's camera move ends.
    screen->SetNextButton(true);
    ASSERT_TRUE(screen->NextLevelButton().Object().ActiveSelf()) << "the category has a next level";
    screen->NextLevelButton().Click();
    EXPECT_TRUE(screen->NextLevelPending());
    EXPECT_TRUE(screen->LoadingObject().ActiveSelf());
    screen->NextLevelButton().Click();
    // Calls the start directly as well, past the button. The returned task must already be
    // finished, while the first start is still loading.
    engine::Task<> again = screen->NextLevel();
    EXPECT_TRUE(again.IsCompleted()) << "a second start returns at once";
    ::tessera::tests::RunUntil(loop, [&] { return !screen->NextLevelPending(); },
                               {.MaxFrames = 100000, .WaitForWorkers = true});
    RunSeconds(0.5);

    ASSERT_NE(board->GetPuzzleModel(), nullptr);
    // Compares addresses: the board must show the very level object the service gave, not an equal
    // one.
    EXPECT_EQ(&board->GetPuzzleModel()->LevelModel(), second);
    EXPECT_EQ(board->GetPuzzleModel()->Difficult, Difficult::Medium);
    EXPECT_FALSE(screen->LoadingObject().ActiveSelf());
}

TEST_F(PuzzleScreenNextLevelTest, BackCancelsANextLevelStillLoadingItsPicture) {
    ASSERT_NE(second, nullptr);
    models.push_back(std::make_unique<PuzzleModel>(*first, Difficult::Easy));
    showTask = board->Show(*models.back());
    ::tessera::tests::RunUntil(loop, [&] { return board->PuzzleSprite() != nullptr; },
                               {.MaxFrames = 100000, .WaitForWorkers = true});
    RunSeconds(board->ScatterDuration() + 0.1);  // back waits for the opening animation
    PuzzleModel* shown = board->GetPuzzleModel();

    screen->SetNextButton(true);
    screen->NextLevelButton().Click();
    ASSERT_TRUE(screen->NextLevelPending());
    // Pressed while the picture is still loading. Going back must both cancel the pending level
    // and open the menus.
    fingers.PressBack();
    fingers.RunFrame();
    EXPECT_FALSE(screen->NextLevelPending());
    EXPECT_FALSE(screen->LoadingObject().ActiveSelf());
    EXPECT_EQ(opener.Opened, 1);
    // Gives a load that was not stopped the time to arrive and replace the puzzle, which the last
    // check would then catch.
    RunSeconds(1.0);
    EXPECT_EQ(board->GetPuzzleModel(), shown) << "the cancelled level never starts";
}

}  // namespace
}  // namespace tessera::puzzle::tests

namespace tessera::puzzle::tests {
namespace {

// Puts the prompt up as the game's opener would, and does what the prompt does when it is shown.
class RecordingRateOpener : public IRateScreenOpener {
public:
    explicit RecordingRateOpener(services::RateService& rate) : _rate(rate) {}
    void ShowRateScreen(core::ScreenManager& screens) override {
        Shown.push_back(&screens);
        _rate.RateShowed();
    }
    std::vector<core::ScreenManager*> Shown;

private:
    services::RateService& _rate;
};

// The shipped levels count the puzzles finished in the run; the rating service decides the rest.
class PuzzleScreenRatePromptTest : public PuzzleScreenTest {
protected:
    PuzzleScreenRatePromptTest() {
        auto& container = puzzle.Container();
        container.BindSingle<levels::LevelStateService>();
        // Kept so that FinishLevels can reach the shipped categories.
        levelService = container.BindSingle<levels::LevelService>().Object();
        rate = container.BindSingle<services::RateService>().Object();
        container.Initialize<levels::LevelService>();
        container.Initialize<services::RateService>();
        opener = std::make_unique<RecordingRateOpener>(*rate);
        // The rating opener must be bound before the screen is resolved again on the next line, or
        // the screen would not receive it there.
        container.Bind<IRateScreenOpener>(opener.get(), false);
        container.ResolveAll(*screen);
    }
    void FinishLevels(int count) {
        levels::CategoryModel& category = *levelService->CategoryModels().front();
        for (int i = 0; i < count; ++i) {
            // The counter goes on between calls, so each call completes levels not yet finished:
            // five, one and one use the category's first seven. Completing goes through the level
            // model, without playing a board.
            category.Levels[static_cast<std::size_t>(finished++)]->Complete();
        }
    }

    levels::LevelService* levelService = nullptr;
    services::RateService* rate = nullptr;
    // Hides the fixture's member of the same name. In this class's tests, opener means the
    // recorder of rating prompts and not the one for the menus.
    std::unique_ptr<RecordingRateOpener> opener;
    int finished = 0;
};

TEST_F(PuzzleScreenRatePromptTest, TheRatePromptComesAfterTheOpeningFromTheSixthPuzzleOfTheRunAndOnce) {
    FinishLevels(5);
    NewPuzzleInThePanel(4, 3);
    EXPECT_TRUE(opener->Shown.empty()) << "five puzzles are not enough";

    FinishLevels(1);
    ShowPuzzle(PublishedLevel(4, 3));
    // Stops 0.2 seconds short of the scatter's length. The 0.4 seconds that follow carry the loop
    // past it, so the prompt has to appear between the two checks.
    RunSeconds(board->ScatterDuration() - 0.2);
    EXPECT_TRUE(opener->Shown.empty()) << "not before the opening has ended";
    RunSeconds(0.4);
    ASSERT_EQ(opener->Shown.size(), 1u);
    EXPECT_EQ(opener->Shown[0], board->ScreenManager()) << "over the board, by the board's screens";

    // A seventh finished puzzle and another opening, with the count still above the limit: the
    // prompt must not come back.
    FinishLevels(1);
    NewPuzzleInThePanel(4, 3);
    EXPECT_EQ(opener->Shown.size(), 1u) << "once a run";
}

}  // namespace
}  // namespace tessera::puzzle::tests
