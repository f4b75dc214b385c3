// The board scene from its template on the fixed-step loop, with scripted input through the event
// system: a new puzzle and its scatter, the drawing order, snapping with many loose pieces,
// drops over the panel, restoring (damaged records too), saving, clean-up during the scatter,
// and the completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "tests/puzzle/board/BoardSceneFixture.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemState;
using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

// Turns a board test's wishes into pointer input: a piece is looked up by its cell, checked to be
// on top at its screen point, then dragged by press, moves and release with a frame after each, so
// the event system handles them as separate events. The tests on top of it read the outcome from
// the board, the panel and the saves.
class PuzzleSceneTest : public BoardSceneFixture {
protected:
    // The piece of a cell.
    PuzzleItemViewModel& PieceAt(int x, int y) const {
        // Searches the pieces one by one for the cell. A cell without a piece throws, which fails
        // the test at the lookup instead of handing out a reference to nothing.
        for (PuzzleItemViewModel* piece : Pieces()) {
            if (piece->Model()->PuzzleStructItem().Position == engine::Vector2Int(x, y)) {
                return *piece;
            }
        }
        throw std::logic_error("no piece at that cell");
    }

    // The piece the event system gives a press at this point to.
    PuzzleItemViewModel* TopPieceAt(Vector2 screen) {
        // The first hit is taken as the topmost, so callers can tell whether a piece is covered at
        // its own centre. A point that hits nothing gives null.
        engine::PointerEventData pointer;
        pointer.Position = screen;
        std::vector<engine::RaycastResult> hits;
        events.RaycastAll(pointer, hits);
        return hits.empty() ? nullptr : hits.front().Object->GetComponent<PuzzleItemViewModel>();
    }

    // Drags the piece on the board by the pointer so that it is dropped with its local position at
    // `target` (x and y): first far enough to begin the drag, then the rest, then up.
    void DragTo(PuzzleItemViewModel& piece, Vector2 target) {
        Vector2 at = ScreenOf(piece);
        // A covered piece would leave the press to another one, so this is checked first. A failed
        // ASSERT leaves this helper alone: the calling test still runs on.
        ASSERT_EQ(TopPieceAt(at), &piece) << "nothing lies over the piece's centre";
        fingers.Down(0, at);
        fingers.RunFrame();
        at += Vector2(0.0f, 20.0f);
        fingers.Move(0, at);
        fingers.RunFrame();
        // Read after the drag has begun, so whatever the piece did on the press and the first move
        // is already in its position, and the remaining way is measured from there.
        const Vector3 now = piece.GetTransform().LocalPosition();
        const Vector2 world = target - Vector2(now);
        const Vector2 size = board->CameraController().Size();
        // Size is the visible width and height in world units, spread over the 1280 x 720 window.
        // If it were 16 x 9, one unit would be 80 pixels both ways, and a piece 2 units left of
        // its target would need 160 pixels to the right. The local distance is used as a world
        // distance, so the container must not be scaled.
        at += Vector2(world.x / size.x * 1280.0f, world.y / size.y * 720.0f);
        fingers.Move(0, at);
        fingers.RunFrame();

        // The release comes at the point of the last move and after that move has had its own
        // frame, so the piece is at the target when it is dropped.
        fingers.Up(0, at);
        fingers.RunFrame();
    }

    // A drop point for the piece: `wanted`, unless that lies within two cells of the piece's own
    // cell; then two cells across from its cell towards the board's middle. A drop there never
    // snaps (a placed piece can't be dragged again), whichever piece the scatter left on top.
    Vector2 AwayFromItsCell(const PuzzleItemViewModel& piece, Vector2 wanted) const {
        // The fallback differs from the cell by exactly two cells in x, so it is far enough off
        // whatever y was wanted. With cells 2 units wide, one at x = 3 gives -1 and one at x = -1
        // gives 3; a cell in the middle column, x = 0, goes to the right.
        const Vector2 cell(CellOf(piece));
        const float twoCells = 2.0f * board->PositionController().ItemSize().x;
        if (glm::distance(cell, wanted) >= twoCells) {
            return wanted;
        }
        return {cell.x > 0.0f ? cell.x - twoCells : cell.x + twoCells, wanted.y};
    }
};

TEST_F(PuzzleSceneTest, NewPuzzleLaysItsPiecesInTheirCellsThenScattersThemIntoThePanel) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    PuzzleModel& model = ShowPuzzle(shown);

    ASSERT_EQ(board->PuzzleItems().Count(), 12);
    const auto& cells = *model.Struct.ItemPresets;
    for (int i = 0; i < 12; ++i) {
        PuzzleItemViewModel& piece = *board->PuzzleItems()[i];
        EXPECT_EQ(piece.Model()->PuzzleStructItem(), cells[static_cast<std::size_t>(i)]) << "structure order";
        const Vector3 at = piece.GetTransform().LocalPosition();
        EXPECT_EQ(Vector2(at), Vector2(CellOf(piece))) << "piece " << i << " starts in its cell";
        EXPECT_FALSE(piece.InBuffer);
    }
    EXPECT_TRUE(board->PlayAnimation());
    EXPECT_FALSE(board->CanMove());

    // The waits add up to 0.45, 1.2, 1.8, 1.95 and 2.05 s, each set close to one step of the
    // scatter: the start at 0.5 s, the landing before 1.95 s, the flag cleared at 2.0 s. Changing
    // one of them moves every later check off its step.
    RunSeconds(0.45);
    EXPECT_EQ(Vector2(PieceAt(0, 0).GetTransform().LocalPosition()), Vector2(CellOf(PieceAt(0, 0))))
        << "the pieces stand for 0.5 s";
    RunSeconds(0.75);  // 1.2 s: at their random points
    // Half the visible size less one unit on each side: a view of 16 x 9 would allow x within 7
    // and y within 3.5 of the middle. The small extra below takes up float rounding at the edge.
    const Vector2 range = board->CameraController().Size() / 2.0f - Vector2(1.0f);
    for (PuzzleItemViewModel* piece : Pieces()) {
        const Vector3 at = piece->GetTransform().LocalPosition();
        EXPECT_LE(std::abs(at.x), range.x + 1e-3f);
        EXPECT_LE(std::abs(at.y), range.y + 1e-3f);
    }
    EXPECT_TRUE(panel->Pieces.empty());
    RunSeconds(0.6);  // 1.8 s: still flying
    EXPECT_TRUE(panel->Pieces.empty());
    RunSeconds(0.15);  // 1.95 s: landed in the panel, the board still owned by the animation
    EXPECT_EQ(panel->Pieces.size(), 12u);
    EXPECT_TRUE(board->PlayAnimation());
    RunSeconds(0.1);
    EXPECT_FALSE(board->PlayAnimation()) << "cleared 0.1 s after the landing, 2.0 s after the start";
    EXPECT_TRUE(
        std::all_of(panel->RandomPlaces.begin(), panel->RandomPlaces.end(), [](bool r) { return r; }));
    for (PuzzleItemViewModel* piece : Pieces()) {
        EXPECT_TRUE(piece->InBuffer);
        // Waiting pieces are on the UI layer with the panel; going back to the board must return
        // them to the Default layer.
        EXPECT_EQ(piece->Object().Layer(), engine::Layers::UI);
    }
}

// Thirty loose pieces: the dragged one lies at z = -3, which must not keep it from snapping.
TEST_F(PuzzleSceneTest, ADropNearItsCellSnapsWhateverItsDepthAndAFarOneStays) {
    levels::LevelModel& shown = PublishedLevel(6, 5);
    ShowPuzzle(shown, false);  // no panel: the scatter leaves every piece loose on the board
    RunSeconds(2.0);
    ASSERT_FALSE(board->PlayAnimation());

    struct Case {
        float Distance;
        bool Snaps;
    };
    int placed = 0;
    // The two distances enclose the snapping limit and are measured in x and y alone. With the
    // dragged piece at z = -3 a distance in space would be about 3.4 even for the 1.7 drop, and it
    // would not snap. The far drop comes first, so the placed count goes 0, then 1.
    for (const Case c : {Case{1.9f, false}, Case{1.7f, true}}) {
        SCOPED_TRACE(c.Distance);
        // The frontmost loose piece, so nothing covers it.
        PuzzleItemViewModel* piece = nullptr;
        for (PuzzleItemViewModel* candidate : Pieces()) {
            // A smaller z lies nearer to the viewer, so the lowest one wins among the loose pieces
            // that are on top at their own centre. Placed pieces are passed over because they
            // can't be dragged.
            if (!candidate->OnPlace && TopPieceAt(ScreenOf(*candidate)) == candidate &&
                (piece == nullptr ||
                 candidate->GetTransform().LocalPosition().z < piece->GetTransform().LocalPosition().z)) {
                piece = candidate;
            }
        }
        ASSERT_NE(piece, nullptr);
        const Vector2 cell(CellOf(*piece));
        DragTo(*piece, cell + Vector2(c.Distance, 0.0f));
        if (!c.Snaps) {
            EXPECT_NEAR(piece->GetTransform().LocalPosition().x, cell.x + c.Distance, 0.02f)
                << "stays where dropped";
        }
        // Each child lies 0.1 in front of the one before it, so the last of 30 is at z = -3.0; the
        // limit leaves room for rounding. It is checked before any further time runs, while the
        // snapped piece has only begun its glide.
        EXPECT_LT(piece->GetTransform().LocalPosition().z, -2.5f) << "in front of 29 others";
        // OnPlace and the placed count change with the drop itself, ahead of the glide. The
        // position is therefore compared only after the 0.45 s below.
        EXPECT_EQ(piece->OnPlace, c.Snaps);
        placed += c.Snaps ? 1 : 0;
        EXPECT_EQ(board->GameLogic().PlacedCount(), placed);
        RunSeconds(0.45);
        if (c.Snaps) {
            EXPECT_EQ(Vector2(piece->GetTransform().LocalPosition()), cell)
                << "glided into its cell in 0.4 s";
        }
    }
}

TEST_F(PuzzleSceneTest, BeginningADragBringsThePieceToTheFrontAndTheOthersKeepTheirOrder) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown, false);
    RunSeconds(2.0);
    std::vector<PuzzleItemViewModel*> before;
    // The order of the container's children is the drawing order, with the last child in front. It
    // is copied now because the drag changes it.
    for (int i = 0; i < board->PieceContainer().ChildCount(); ++i) {
        before.push_back(board->PieceContainer().GetChild(i)->Object().GetComponent<PuzzleItemViewModel>());
    }
    PuzzleItemViewModel* dragged = nullptr;
    for (PuzzleItemViewModel* piece : before) {
        // Looks from the back and stops at the first uncovered piece, so that bringing it to the
        // front has the most others to pass.
        if (TopPieceAt(ScreenOf(*piece)) == piece) {
            dragged = piece;
            break;
        }
    }
    ASSERT_NE(dragged, nullptr);
    fingers.Down(0, ScreenOf(*dragged));
    fingers.RunFrame();
    fingers.Move(0, ScreenOf(*dragged) + Vector2(30.0f, 0.0f));
    fingers.RunFrame();
    EXPECT_TRUE(board->Drag);
    EXPECT_EQ(board->PieceContainer().GetChild(11), &dragged->GetTransform());
    // The twelfth child lies at -0.1 * 12 = -1.2.
    EXPECT_FLOAT_EQ(dragged->GetTransform().LocalPosition().z, -1.2f);
    // Without the dragged piece the list is the expected order of the first eleven children. Had
    // the piece been at index 3, the one at index 4 would move to 3 and its z would go from -0.5
    // to -0.4, while those at 0 to 2 would stay as they were.
    std::erase(before, dragged);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(board->PieceContainer().GetChild(i), &before[static_cast<std::size_t>(i)]->GetTransform());
        EXPECT_FLOAT_EQ(before[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().z,
                        -0.1f * (i + 1));
    }
    fingers.Up(0);
    fingers.RunFrame();
    EXPECT_FALSE(board->Drag);
    EXPECT_TRUE(board->MovableStateChange) << "the camera waits a frame after a drop";
    fingers.RunFrame();
    EXPECT_FALSE(board->MovableStateChange);
}

TEST_F(PuzzleSceneTest, PiecesIgnoreDragsWhileTheOpeningAnimationRuns) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    ShowPuzzle(shown, false);
    PuzzleItemViewModel& piece = *board->PuzzleItems()[0];
    const Vector2 at = ScreenOf(piece);
    ASSERT_EQ(TopPieceAt(at), &piece);
    // No time is run between the show and this drag, so it falls in the opening stand, when the
    // piece is still in its own cell.
    fingers.Drag(at, at + Vector2(100.0f, 0.0f), 3);
    EXPECT_FALSE(board->Drag);
    EXPECT_FALSE(piece.OnPlace);
    EXPECT_EQ(board->GameLogic().PlacedCount(), 0) << "a drop in the animation neither snaps nor counts";
}

TEST_F(PuzzleSceneTest, ABoardPieceDroppedOverThePanelJoinsIt) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown, false);
    RunSeconds(2.0);
    // Attached only after the scatter. With the panel there from the start the pieces would have
    // flown into it, and the single piece counted below would prove nothing.
    board->SetSidePanel(panel.get());
    PuzzleItemViewModel* piece = nullptr;
    for (PuzzleItemViewModel* candidate : Pieces()) {
        if (TopPieceAt(ScreenOf(*candidate)) == candidate) {
            piece = candidate;
        }
    }
    ASSERT_NE(piece, nullptr);
    // The release point is 80 pixels from the right edge at mid-height, over the panel.
    fingers.Drag(ScreenOf(*piece), {1200.0f, 360.0f}, 6);
    ASSERT_EQ(panel->Pieces.size(), 1u);
    EXPECT_EQ(panel->Pieces[0], piece);
    // True marks a place chosen at random, as the scatter does for its pieces; a dropped piece is
    // added at the end instead.
    EXPECT_FALSE(panel->RandomPlaces[0]) << "at the bottom";
    EXPECT_TRUE(piece->InBuffer);
    EXPECT_FALSE(board->Drag);
}

TEST_F(PuzzleSceneTest, RestoreOfPlacedLooseAndWaitingPieces) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    PuzzleModel probe(shown, Difficult::Easy);
    std::vector<PuzzleItemState> states;
    const auto& cells = *probe.Struct.ItemPresets;
    PuzzlePositionController positions;
    positions.Init(puzzle.Items->PuzzleCeilWordSize2());
    positions.SetPuzzle(&probe);
    // The twelve cells are split by index: 0 to 4 placed, 5 to 7 loose, 8 to 11 waiting, which
    // gives the counts 5, 3 and 4 checked below.
    for (int i = 0; i < 12; ++i) {
        const PuzzleStructItem& cell = cells[static_cast<std::size_t>(i)];
        if (i < 5) {
            states.push_back(
                {cell, positions.GetPuzzleItemPosition(cell), PuzzleItemStateCondition::Placed, i});
        } else if (i < 8) {
            // The loose pieces get x = -3, -2 and -1, all different, so a piece restored at
            // another one's position is noticed.
            states.push_back({cell,
                              {-3.0f + static_cast<float>(i - 5), 1.0f, -0.1f},
                              PuzzleItemStateCondition::OnScene,
                              i});
        } else {
            states.push_back({cell, Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0});
        }
    }
    SaveRecord(probe, states);

    ShowPuzzle(shown);

    EXPECT_FALSE(board->PlayAnimation()) << "no scatter";
    EXPECT_EQ(board->GameLogic().PlacedCount(), 5);
    EXPECT_EQ(panel->Pieces.size(), 4u);
    int loose = 0;
    for (PuzzleItemViewModel* piece : Pieces()) {
        if (!piece->OnPlace && !piece->InBuffer) {
            ++loose;
            // The cell's index in the structure leads back to the x it was saved with: index 6
            // gives -3 + 1 = -2.
            const int i = static_cast<int>(
                std::find(cells.begin(), cells.end(), piece->Model()->PuzzleStructItem()) - cells.begin());
            EXPECT_EQ(Vector2(piece->GetTransform().LocalPosition()),
                      Vector2(-3.0f + static_cast<float>(i - 5), 1.0f));
        }
    }
    EXPECT_EQ(loose, 3);
    // Long enough for a whole scatter, so one that started late would show in the panel's count.
    RunSeconds(2.0);
    EXPECT_EQ(panel->Pieces.size(), 4u) << "nothing scatters later";
}

TEST_F(PuzzleSceneTest, ADamagedRecordIsRestoredWithoutItsBadStatesAndStaysFinishable) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    PuzzleStructItem stranger = cells[0];
    stranger.Position = {7, 7};
    // Of the four states only the first counts. The repeat, the cell outside the 2 x 2 grid and
    // the condition outside the enum are dropped, so cell 0 is placed and cells 1, 2 and 3 go to
    // the panel: 1 + 3 = 4 pieces.
    SaveRecord(probe, {
                          {cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},
                          {cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},  // twice
                          {stranger, Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},  // no such cell
                          {cells[1], Vector3(0.0f), static_cast<PuzzleItemStateCondition>(9), 0},
                      });

    ShowPuzzle(shown);

    EXPECT_EQ(board->PuzzleItems().Count(), 4) << "one piece per cell";
    EXPECT_EQ(board->GameLogic().PlacedCount(), 1) << "counted once";
    EXPECT_EQ(panel->Pieces.size(), 3u) << "cells without a valid state wait in the panel";
    EXPECT_FALSE(board->GameLogic().IsFinish());
}

TEST_F(PuzzleSceneTest, ARecordWithEveryPiecePlacedCompletesOnce) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    PuzzleModel probe(shown, Difficult::Easy);
    std::vector<PuzzleItemState> states;
    for (const PuzzleStructItem& cell : *probe.Struct.ItemPresets) {
        states.push_back({cell, Vector3(0.0f), PuzzleItemStateCondition::Placed, 0});
    }
    SaveRecord(probe, states);
    // Both handlers are added before the show, since a record that is already complete may finish
    // while the puzzle is being shown. They count instead of setting a flag, so a second
    // completion is noticed.
    int completions = 0;
    board->EventPuzzleComplete.Add([&] { ++completions; });
    int passed = 0;
    shown.EventLevelComplete.Add([&](levels::LevelModel&) { ++passed; });

    ShowPuzzle(shown);
    RunSeconds(1.5);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr) << "the record is dropped";
    EXPECT_TRUE(panel->NextButton) << "the camera reset offers the next level";
    EXPECT_FALSE(board->PlayAnimation());
    board->Save();
    EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr) << "a finished puzzle is never saved again";
}

TEST_F(PuzzleSceneTest, SavingDuringTheScatterRecordsEveryPieceInThePanel) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown);
    // At 1.0 s the pieces are under way between their cells and their random points. The record
    // must hold neither those positions nor a loose condition, or a restore would leave the pieces
    // strewn over the board.
    RunSeconds(1.0);
    board->Save();
    const core::PuzzleState* record = saves->Find(shown, Difficult::Easy);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->ItemStates->size(), 12u);
    for (const PuzzleItemState& saved : *record->ItemStates) {
        EXPECT_EQ(saved.Condition, PuzzleItemStateCondition::Buffer);
        EXPECT_EQ(saved.Position, Vector3(0.0f));
    }
}

TEST_F(PuzzleSceneTest, CleanUpDuringTheScatterGivesTheBoardBackAndTheLateEndLeavesTheNextPuzzleAlone) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown);
    RunSeconds(0.8);
    board->CleanUp();
    // CleanUp clears the flag itself at 0.8 s, without waiting for the scatter's end at 2.0 s.
    EXPECT_FALSE(board->PlayAnimation());
    EXPECT_EQ(board->PuzzleItems().Count(), 0);
    EXPECT_EQ(board->PuzzleSprite(), nullptr);

    // The next puzzle starts its own scatter; the first one's end must not clear its flag.
    ShowPuzzle(shown);
    RunSeconds(1.3);  // 2.1 s after the first scatter began
    EXPECT_TRUE(board->PlayAnimation());
    EXPECT_TRUE(panel->Pieces.empty()) << "the first scatter's moves were cancelled";
    // The second scatter began at 0.8 s and is now 2.0 s old, so this time its own end clears the
    // flag.
    RunSeconds(0.7);
    EXPECT_FALSE(board->PlayAnimation());
    EXPECT_EQ(panel->Pieces.size(), 12u);
}

TEST_F(PuzzleSceneTest, TheLastPieceFromThePanelStraightIntoItsCellCompletes) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    SaveRecord(probe, {{cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},
                       {cells[1], Vector3(0.0f), PuzzleItemStateCondition::Placed, 1},
                       {cells[2], Vector3(0.0f), PuzzleItemStateCondition::Placed, 2},
                       {cells[3], Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0}});
    ShowPuzzle(shown);
    ASSERT_EQ(panel->Pieces.size(), 1u);
    PuzzleItemViewModel& last = *panel->Pieces[0];
    int completions = 0;
    board->EventPuzzleComplete.Add([&] { ++completions; });

    // The calls follow a drag out of the panel: Take lifts the piece from the panel, ItemToScene
    // moves it to the board's container and layer, and ItemPositionToScreen with true ends the
    // drag as a drop. The last one needs the piece to be on the board already.
    panel->Take(last);
    const engine::Camera& boardCamera = board->CameraController().Camera();
    // The cell goes from the container's local space to the world and then to the viewport, the
    // space in which the board takes the pointer's position.
    const Vector3 cell = board->PieceContainer().TransformPoint(CellOf(last));
    const Vector2 viewport(boardCamera.WorldToViewportPoint(cell));
    // Enters a tenth of the view beside the cell, so that it is the final call that brings the
    // piece home.
    board->ItemToScene(last, viewport + Vector2(0.1f, 0.0f));
    EXPECT_EQ(last.Object().Layer(), engine::Layers::Default);
    EXPECT_EQ(last.GetTransform().Parent(), &board->PieceContainer());
    board->ItemPositionToScreen(last, viewport, true);
    RunSeconds(0.1);

    EXPECT_TRUE(last.OnPlace);
    EXPECT_EQ(completions, 1);
    // Seen whole already, the finishing move ends at once and offers the next level.
    EXPECT_FALSE(board->PlayAnimation());
    EXPECT_TRUE(panel->NextButton);
    EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr);
}

TEST_F(PuzzleSceneTest, ADropThatChangesTheBoardIsSavedWithinASecond) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown, false);
    RunSeconds(2.0);
    // The scatter alone must not have saved, or the record found later would say nothing about the
    // drop.
    ASSERT_EQ(saves->Find(shown, Difficult::Easy), nullptr);
    PuzzleItemViewModel* piece = nullptr;
    for (PuzzleItemViewModel* candidate : Pieces()) {
        if (TopPieceAt(ScreenOf(*candidate)) == candidate) {
            piece = candidate;
        }
    }
    ASSERT_NE(piece, nullptr);
    // Dropped well away from its own cell, so that it lies loose whichever piece it is.
    const Vector2 target = AwayFromItsCell(*piece, {0.5f, 0.5f});
    DragTo(*piece, target);
    // Just over the one second in which a change has to be saved.
    RunSeconds(1.05);
    const core::PuzzleState* record = saves->Find(shown, Difficult::Easy);
    ASSERT_NE(record, nullptr);
    bool found = false;
    // The record holds a state for each piece, so the dropped one is found by its cell. Its x has
    // a small tolerance because the target went through pixels and back.
    for (const PuzzleItemState& saved : *record->ItemStates) {
        if (saved.Key == piece->Model()->PuzzleStructItem()) {
            found = true;
            EXPECT_EQ(saved.Condition, PuzzleItemStateCondition::OnScene);
            EXPECT_NEAR(saved.Position.x, target.x, 0.02f);
        }
    }
    EXPECT_TRUE(found);
}

// A board at rest draws no frames; a save that a second drop made due must still get its frame.
TEST_F(PuzzleSceneTest, ADropLeftAtRestStillGetsTheFrameItsSaveIsDueIn) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown, false);
    RunSeconds(2.0);
    PuzzleItemViewModel* piece = nullptr;
    for (PuzzleItemViewModel* candidate : Pieces()) {
        if (TopPieceAt(ScreenOf(*candidate)) == candidate) {
            piece = candidate;
        }
    }
    ASSERT_NE(piece, nullptr);
    // Both drops land well away from the piece's own cell: it stays loose and can be dragged again.
    DragTo(*piece, AwayFromItsCell(*piece, {0.5f, 0.5f}));
    ::tessera::tests::RunUntil(loop, [&] { return saves->Find(shown, Difficult::Easy) != nullptr; });
    // RunUntil can also end without its condition being met, so the first save is confirmed before
    // the second drop relies on it.
    ASSERT_NE(saves->Find(shown, Difficult::Easy), nullptr);
    // A second drop within the second: its save waits until a second after the first.
    DragTo(*piece, AwayFromItsCell(*piece, {0.3f, 0.4f}));
    // Frames until nothing moves: worker jobs (the picture's) are let finish between them, so that
    // only the board's own rules are left to ask.
    for (int frame = 0; frame < 30 && loop.Pacer().SecondsUntilNeeded() <= engine::FramePacer::Now; ++frame) {
        // The loop ends as soon as the pacer no longer asks for a frame at once. The cap of 30
        // stops a board that never comes to rest, which then fails the first check below.
        loop.Workers().WaitIdle();
        loop.RunFrame();
    }
    // A wait longer than now shows that the board rests; one no longer than the interval shows
    // that the pacer still counts on the pending save. Without that, no frame would come and the
    // drop would stay unsaved until the next input.
    const double due = loop.Pacer().SecondsUntilNeeded();
    EXPECT_GT(due, engine::FramePacer::Now) << "something still moves";
    EXPECT_LE(due, PuzzleScene::AutoSaveInterval);
}

// The services around the completion, recording the order in which the board calls them; an
// advertisement stays open until the test closes it.
class RecordingServices : public IPuzzleSceneServices {
public:
    // The call is recorded whether or not an advertisement is due, so "ad" opens both expected
    // lists. When one is due, the coroutine looks at AdClosed once a frame and holds up the caller
    // meanwhile. It reads members after each wait, so this object must outlive it.
    engine::Task<> TryShowRewardVideo(Difficult, engine::CancellationToken) override {
        Calls.push_back("ad");
        if (!AdDue) {
            co_return;
        }
        while (!AdClosed) {
            co_await engine::NextFrame{};
        }
        Calls.push_back("ad closed");
    }
    // Never due here, so a "rate" entry in the list would be a call out of turn.
    bool RatePromptDue() const override { return false; }
    void ShowRateScreen() override { Calls.push_back("rate"); }
    void LogLevelComplete(const std::string& levelId, const std::string& difficult) override {
        Calls.push_back("log " + levelId + " " + difficult);
    }
    void ShowCompleteScreen() override { Calls.push_back("overlay"); }
    void PlayCompletionSound() override { Calls.push_back("sound"); }

    bool AdDue = false;
    bool AdClosed = false;
    // The test's own completion handler writes to this list too, which puts its place among the
    // service calls on record.
    std::vector<std::string> Calls;
};

TEST_F(PuzzleSceneTest, CompletionRunsItsStepsInOrderAfterAnAdvertisementThatIsDue) {
    for (bool adDue : {false, true}) {
        SCOPED_TRACE(adDue ? "an advertisement is due" : "no advertisement");
        levels::LevelModel& shown = PublishedLevel(2, 2);
        PuzzleModel probe(shown, Difficult::Easy);
        const auto& cells = *probe.Struct.ItemPresets;
        SaveRecord(probe, {{cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},
                           {cells[1], Vector3(0.0f), PuzzleItemStateCondition::Placed, 1},
                           {cells[2], Vector3(0.0f), PuzzleItemStateCondition::Placed, 2},
                           {cells[3], Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0}});
        RecordingServices services;
        services.AdDue = adDue;
        board->SetServices(&services);
        std::vector<std::string>& calls = services.Calls;
        // Drops the handler of the pass before, which refers to a list that ended with that pass.
        board->EventPuzzleComplete.Clear();
        board->EventPuzzleComplete.Add([&] { calls.push_back("level passed"); });
        ShowPuzzle(shown);
        PuzzleItemViewModel& last = *panel->Pieces[0];
        panel->Take(last);
        const Vector3 cell = board->PieceContainer().TransformPoint(CellOf(last));
        const Vector2 viewport(board->CameraController().Camera().WorldToViewportPoint(cell));
        board->ItemToScene(last, viewport);
        board->ItemPositionToScreen(last, viewport, true);

        const std::vector<std::string> rest{"log board-test Easy", "overlay", "sound", "level passed"};
        if (adDue) {
            // While the advertisement is open the record has to stay, so the puzzle is still there
            // if the game ends now; it goes only once the completion continues.
            RunSeconds(0.5);
            EXPECT_EQ(calls, std::vector<std::string>{"ad"}) << "nothing else until the advertisement closes";
            EXPECT_NE(saves->Find(shown, Difficult::Easy), nullptr);
            services.AdClosed = true;
        }
        RunSeconds(0.1);
        std::vector<std::string> expected{"ad"};
        if (adDue) {
            expected.emplace_back("ad closed");
        }
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr) << "the record is dropped before the log";
        // The board was given a plain pointer and the services end with this pass, so they are
        // detached first. CleanUp then empties the board for the next pass.
        board->SetServices(nullptr);
        board->CleanUp();
    }
}

// A puzzle of a given grid is saved apart: the same grid resumes it, the level's own save stays.
TEST_F(PuzzleSceneTest, AGivenGridSavesUnderItsOwnKeyAndNeverOverTheLevelsSave) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    models.push_back(std::make_unique<PuzzleModel>(shown, Difficult::Easy, engine::Vector2Int(5, 3)));
    // The model is kept in the fixture's list, so it outlives this reference's use by the board;
    // growing the list moves the pointers and not the models.
    PuzzleModel& gridded = *models.back();
    EXPECT_EQ(gridded.Struct.Size, engine::Vector2Int(5, 3));
    board->SetSidePanel(panel.get());
    showTask = board->Show(gridded);
    ::tessera::tests::RunUntil(loop, [&] { return board->PuzzleSprite() != nullptr; },
                               {.MaxFrames = 100000, .WaitForWorkers = true});
    RunSeconds(2.1);
    board->Save();

    EXPECT_EQ(saves->Find(shown, Difficult::Easy), nullptr) << "the level's own save is not touched";
    // A separate model with the same level, difficulty and grid must find the record, which shows
    // that the key comes from those values and not from the model that was saved.
    PuzzleModel again(shown, Difficult::Easy, engine::Vector2Int(5, 3));
    const core::PuzzleState* record = saves->Find(again);
    ASSERT_NE(record, nullptr);
    // The level's id, then the grid as columns x rows; its 5 * 3 cells give the 15 states below.
    EXPECT_EQ(record->Id->Id, "board-test@5x3");
    EXPECT_EQ(record->ItemStates->size(), 15u);
}

// The menu stays usable while a picture loads (for ever, offline): a second Show replaces the
// first, and nothing is saved under a puzzle whose picture has not come.
TEST_F(PuzzleSceneTest, ALaterShowCancelsAnEarlierOneStillWaitingForItsPicture) {
    core::LevelDef offlineDef;
    offlineDef.Id = "offline";
    offlineDef.Category = "Cats";
    offlineDef.Image = "never-uploaded";
    offlineDef.SizeX = 3;
    offlineDef.SizeY = 2;
    // The level model is given a pointer to this state, so the state is declared before it and
    // outlives it.
    core::LevelState offlineState{"offline", false, false};
    levels::LevelModel offline(offlineDef, &offlineState);
    PuzzleModel waiting(offline, Difficult::Easy);
    board->SetSidePanel(panel.get());
    engine::Task<> first = board->Show(waiting);
    RunSeconds(0.5);
    // The rest of the test needs the first Show to be still waiting, so it stops here if that is
    // not so.
    ASSERT_FALSE(first.IsCompleted()) << "its picture never comes";
    board->Save();
    EXPECT_EQ(saves->Find(waiting), nullptr) << "no save while the picture is awaited";

    levels::LevelModel& shown = PublishedLevel(2, 2);
    PuzzleModel& current = ShowPuzzle(shown);
    ::tessera::tests::RunUntil(loop, [&] { return first.IsCompleted(); }, {.MaxFrames = 600});

    EXPECT_TRUE(first.IsCompleted()) << "the earlier Show ended";
    // Being replaced counts as a normal end: the cancelled Show completes without an error, and
    // the board keeps the second puzzle with its 2 x 2 pieces.
    EXPECT_FALSE(first.IsFaulted());
    EXPECT_EQ(board->GetPuzzleModel(), &current);
    EXPECT_EQ(board->PuzzleItems().Count(), 4);
    board->CleanUp();
}

}  // namespace
}  // namespace tessera::puzzle::tests
