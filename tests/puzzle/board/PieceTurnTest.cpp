// The rotation mode: new pieces come turned by quarter turns, a tap on a loose piece turns it on,
// a turned piece never snaps, and the turns survive a save and a resume. Without the option
// nothing turns and records keep the text they always had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "tests/puzzle/board/BoardSceneFixture.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

// Plays the puzzle's rotation mode on a full board scene, from the option through the pieces'
// turns to the saved record. The tests that need the mode switch the option on before showing a
// puzzle, then wait for the scatter so the pieces can be taken from the panel. New turns are
// random, so most tests fix a piece's turn with SetTurn before acting on it. Taps and clicks go
// through simulated input, while drops, saves and some turns call the board directly.
class PieceTurnTest : public BoardSceneFixture {
protected:
    void SetRotation(bool on) {
        puzzle.Container().Resolve<core::PuzzleGameSaveService>()->GameOptions().Data().Rotation = on;
    }
    // Shows a new puzzle and waits until its pieces are in the panel.
    void ShowAndScatter(levels::LevelModel& played) {
        ShowPuzzle(played);
        RunSeconds(board->ScatterDuration() + 0.1);
    }
    // CellOf answers in the piece container's space, so the point goes to world space before the
    // camera projects it. It is computed anew on each call and follows the camera.
    Vector2 ViewportOfCell(const PuzzleItemViewModel& piece) const {
        const Vector3 cell = board->PieceContainer().TransformPoint(CellOf(piece));
        return Vector2(board->CameraController().Camera().WorldToViewportPoint(cell));
    }
    // Takes the piece out of the panel and drops it straight over its own cell.
    void DropOnItsCell(PuzzleItemViewModel& piece) {
        panel->Take(piece);
        board->ItemToScene(piece, ViewportOfCell(piece));
        // The snapping test repeats just this last call to try the fit again after turning the
        // piece.
        board->ItemPositionToScreen(piece, ViewportOfCell(piece), true);
    }
};

TEST_F(PieceTurnTest, NewPiecesComeTurnedOnlyInRotationMode) {
    engine::Random::Seed(7);
    levels::LevelModel& played = PublishedLevel(4, 3);
    ShowAndScatter(played);
    EXPECT_FALSE(board->RotationMode());
    for (PuzzleItemViewModel* piece : Pieces()) {
        EXPECT_EQ(piece->Turn(), 0);
    }
    // No Save comes first: a resumed board would bring back the unturned pieces instead of dealing
    // new ones.
    board->CleanUp();

    SetRotation(true);
    ShowAndScatter(played);
    EXPECT_TRUE(board->RotationMode());
    std::vector<int> counts(4, 0);
    for (PuzzleItemViewModel* piece : Pieces()) {
        // These two stop the test on failure because the turn indexes the four counters below.
        ASSERT_GE(piece->Turn(), 0);
        ASSERT_LT(piece->Turn(), 4);
        ++counts[piece->Turn()];
    }
    // A 4 by 3 level has 12 pieces, so fewer than 12 at turn 0 means at least one came turned.
    EXPECT_LT(counts[0], 12) << "some pieces come turned";
}

TEST_F(PieceTurnTest, ATurnedPieceSnapsOnlyOnceItIsTurnedRight) {
    SetRotation(true);
    levels::LevelModel& played = PublishedLevel(3, 2);
    ShowAndScatter(played);
    PuzzleItemViewModel& piece = *panel->Pieces.back();
    // Turn 3 is one step short of fitting: a single TurnPiece wraps it from 3 to 0.
    piece.SetTurn(3);
    DropOnItsCell(piece);
    EXPECT_FALSE(piece.OnPlace) << "turned a quarter the wrong way, it does not fit";
    EXPECT_TRUE(piece.IsDraggable());

    board->TurnPiece(piece);
    EXPECT_EQ(piece.Turn(), 0) << "four quarter turns come round";
    board->ItemPositionToScreen(piece, ViewportOfCell(piece), true);
    EXPECT_TRUE(piece.OnPlace);
    board->TurnPiece(piece);
    EXPECT_EQ(piece.Turn(), 0) << "a placed piece no longer turns";
}

TEST_F(PieceTurnTest, ATapOnALoosePieceTurnsItAQuarter) {
    SetRotation(true);
    levels::LevelModel& played = PublishedLevel(3, 2);
    ShowAndScatter(played);
    PuzzleItemViewModel& piece = *panel->Pieces.back();
    piece.SetTurn(1);
    panel->Take(piece);
    board->ItemToScene(piece, {0.3f, 0.5f});
    RunSeconds(0.1);
    const engine::Quaternion before = piece.GetTransform().LocalRotation();

    // Press and release share one point, each with its own frame, so the touch is a tap and not a
    // drag. Starting from turn 1, a tap counted twice would give 3.
    const Vector2 at = ScreenOf(piece);
    fingers.Down(0, at);
    fingers.RunFrame();
    fingers.Up(0, at);
    fingers.RunFrame();
    EXPECT_EQ(piece.Turn(), 2);
    EXPECT_NE(piece.GetTransform().LocalRotation(), before) << "the piece is drawn turned";
    EXPECT_FALSE(piece.OnPlace);

    // Switched off before the save, so the option cannot be what puts the reopened board in
    // rotation mode.
    SetRotation(false);
    board->Save();
    board->CleanUp();
    ShowAndScatter(played);  // the saved board had turned pieces: it stays in rotation mode
    EXPECT_TRUE(board->RotationMode());
}

TEST_F(PieceTurnTest, TheRightMouseButtonOnALoosePieceTurnsIt) {
    SetRotation(true);
    levels::LevelModel& played = PublishedLevel(3, 2);
    ShowAndScatter(played);
    PuzzleItemViewModel& piece = *panel->Pieces.back();
    piece.SetTurn(0);
    panel->Take(piece);
    board->ItemToScene(piece, {0.3f, 0.5f});
    RunSeconds(0.1);
    const Vector2 at = ScreenOf(piece);
    // The pointer is placed over the piece first, since PanButton carries no position.
    fingers.Hover(at);
    fingers.RunFrame();
    fingers.PanButton(true);
    fingers.RunFrame();
    fingers.PanButton(false);
    fingers.RunFrame();
    EXPECT_EQ(piece.Turn(), 1);

    // A pan with the same button turns nothing.
    fingers.PanDrag(at, at + Vector2(80.0f, 0.0f), 4);
    fingers.RunFrame();
    EXPECT_EQ(piece.Turn(), 1);
}

TEST_F(PieceTurnTest, TurnsSurviveASaveAndAResume) {
    SetRotation(true);
    levels::LevelModel& played = PublishedLevel(3, 2);
    ShowAndScatter(played);
    // A copy of the list, so that taking pieces out of the panel cannot shift the indices used
    // below.
    std::vector<PuzzleItemViewModel*> waiting = panel->Pieces;
    PuzzleItemViewModel& loose = *waiting[0];
    loose.SetTurn(2);
    panel->Take(loose);
    board->ItemToScene(loose, {0.3f, 0.4f});
    PuzzleItemViewModel& placed = *waiting[1];
    placed.SetTurn(0);
    DropOnItsCell(placed);
    ASSERT_TRUE(placed.OnPlace);
    // With this one the save covers three cases: a loose piece at turn 2, a placed one at 0 and
    // one still in the panel at 3.
    waiting[2]->SetTurn(3);
    RunSeconds(0.5);
    board->Save();

    // Cells are kept by value, so the comparison after CleanUp uses no piece pointer from the old
    // board.
    std::vector<std::pair<PuzzleStructItem, int>> turns;
    for (PuzzleItemViewModel* piece : Pieces()) {
        turns.emplace_back(piece->Model()->PuzzleStructItem(), piece->Turn());
    }
    EXPECT_NE(engine::PreferenceStore::Default().GetString("PuzzleStates").find("\"Turn\":2"),
              std::string::npos);
    board->CleanUp();

    SetRotation(false);
    ShowPuzzle(played);
    for (const auto& [cell, turn] : turns) {
        bool found = false;
        for (PuzzleItemViewModel* piece : Pieces()) {
            if (piece->Model()->PuzzleStructItem() == cell) {
                EXPECT_EQ(piece->Turn(), turn) << "cell " << cell.Position.x << "," << cell.Position.y;
                found = true;
            }
        }
        // Without this check, a piece missing after the resume would pass unnoticed, as its turn
        // would never be compared.
        EXPECT_TRUE(found);
    }
}

TEST_F(PieceTurnTest, WithoutTheOptionNothingTurnsAndRecordsHaveNoTurns) {
    levels::LevelModel& played = PublishedLevel(3, 2);
    ShowAndScatter(played);
    PuzzleItemViewModel& piece = *panel->Pieces.back();
    panel->Take(piece);
    board->ItemToScene(piece, {0.3f, 0.5f});
    // Called directly rather than by a tap, so the board itself must refuse the turn.
    board->TurnPiece(piece);
    EXPECT_EQ(piece.Turn(), 0);
    board->Save();
    EXPECT_EQ(engine::PreferenceStore::Default().GetString("PuzzleStates").find("Turn"), std::string::npos);

    core::PuzzleItemState old;
    core::FromJson(core::ParseJson(R"({"Condition":"OnScene","Index":3})"), old);
    EXPECT_FALSE(old.Turn) << "an old record's pieces are not turned";
}

}  // namespace
}  // namespace tessera::puzzle::tests
