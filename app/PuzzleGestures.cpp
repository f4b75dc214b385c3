/*
 * Works out the two screen points of a drag from the board's present state. Board and Screen look
 * the current scene up again on each call, so no pointer is kept across a scene change. PlacePiece
 * and PlaceNext ask Playable first, then choose a piece and leave its start and target to DragOf.
 * DragOf and CellOnScreen use the board directly and rely on that earlier check.
 */
#include "app/PuzzleGestures.h"

#include <algorithm>
#include <vector>

#include "engine/render/SceneCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollView.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/PuzzleScreen.h"

namespace tessera::app {

puzzle::PuzzleScene* PuzzleGestures::Board() const {
    auto* board = dynamic_cast<puzzle::PuzzleScene*>(_scenes.CurrentSceneBehaviour());
    return board != nullptr && board->Object().ActiveInHierarchy() ? board : nullptr;
}

puzzle::PuzzleScreen* PuzzleGestures::Screen() const {
    puzzle::PuzzleScene* board = Board();
    if (board == nullptr || board->ScreenManager() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<puzzle::PuzzleScreen*>(&board->ScreenManager()->DefaultScreen());
}

// Also needs a puzzle model and at least one piece, so a board that is shown but not yet filled
// counts as not playable. The null checks stand first because the later conditions call into the
// board.
bool PuzzleGestures::Playable() const {
    puzzle::PuzzleScene* board = Board();
    return board != nullptr && Screen() != nullptr && board->GetPuzzleModel() != nullptr &&
           !board->PlayAnimation() && !board->CompletionRunning() && !board->GameLogic().IsFinish() &&
           board->PuzzleItems().Count() > 0;
}

// False also when no board is shown, so false alone doesn't mean that a puzzle is being played.
bool PuzzleGestures::Finished() const {
    puzzle::PuzzleScene* board = Board();
    return board != nullptr && board->GameLogic().IsFinish();
}

int PuzzleGestures::PieceCount() const {
    puzzle::PuzzleScene* board = Board();
    return board != nullptr ? board->PuzzleItems().Count() : 0;
}

// Goes from the piece container's space to the world, then through the board's own camera to
// pixels, so the answer follows the camera and holds only until it moves.
engine::Vector2 PuzzleGestures::CellOnScreen(const puzzle::PuzzleItemViewModel& piece) const {
    puzzle::PuzzleScene& board = *Board();
    const engine::Vector3 cell = board.PieceContainer().TransformPoint(
        board.PositionController().GetPuzzleItemPosition(piece.Model()->PuzzleStructItem()));
    return engine::Vector2(board.CameraController().Camera().WorldToScreenPoint(cell));
}

bool PuzzleGestures::InPanelView(engine::Vector2 screenPoint) const {
    puzzle::PuzzleScreen* screen = Screen();
    return screen != nullptr && engine::RectTransformUtility::RectangleContainsScreenPoint(screen->ScrollRect().Viewport(), screenPoint,
                                                                      &_ui.UiCamera()->Camera());
}

std::optional<PieceDrag> PuzzleGestures::DragOf(const puzzle::PuzzleItemViewModel& piece) const {
    if (piece.OnPlace) {
        return std::nullopt;
    }
    const engine::Vector2 cell = CellOnScreen(piece);
    const auto& item = piece.Model()->PuzzleStructItem();
    // A piece whose cell has x 3 and y 2 is named "3,2".
    const std::string name = std::to_string(item.Position.x) + "," + std::to_string(item.Position.y);
    // A loose piece is measured through the board's camera, a piece in the panel through the
    // interface camera by way of its slot. Both give screen pixels, so From and To can be used
    // together.
    if (!piece.InBuffer) {
        const engine::Vector3 at = Board()->CameraController().Camera().WorldToScreenPoint(
            piece.GetTransform().Position());
        return PieceDrag{engine::Vector2(at), cell, false, name};
    }
    puzzle::PuzzleScreen* screen = Screen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    for (puzzle::UiPuzzleItemViewModel* slot : screen->Puzzles()) {
        if (slot->Model() != &piece) {
            continue;
        }
        const engine::Vector2 at = engine::RectTransformUtility::WorldToScreenPoint(
            &_ui.UiCamera()->Camera(), slot->GetTransform().Position());
        // A slot scrolled out of the viewport has a position but can't be grabbed there, so it
        // gives no drag and PlaceNext moves on to the next slot.
        if (!InPanelView(at)) {
            return std::nullopt;
        }
        return PieceDrag{at, cell, true, name};
    }
    return std::nullopt;
}

// With 20 pieces the valid indexes are 0 to 19; others give no drag.
std::optional<PieceDrag> PuzzleGestures::PlacePiece(int index) const {
    puzzle::PuzzleScene* board = Board();
    if (!Playable() || board == nullptr || index < 0 || index >= PieceCount()) {
        return std::nullopt;
    }
    return DragOf(*board->PuzzleItems()[index]);
}

std::optional<PieceDrag> PuzzleGestures::PlaceNext() const {
    puzzle::PuzzleScreen* screen = Screen();
    if (!Playable() || screen == nullptr) {
        return std::nullopt;
    }
    // The panel's slots from the top, as the player sees them.
    std::vector<puzzle::UiPuzzleItemViewModel*> slots(screen->Puzzles().begin(), screen->Puzzles().end());
    // Sorts a copy by sibling index, leaving the screen's own list in its order.
    std::sort(slots.begin(), slots.end(), [](const auto* a, const auto* b) {
        return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex();
    });
    for (puzzle::UiPuzzleItemViewModel* slot : slots) {
        if (slot->Model() != nullptr && slot->Model()->InBuffer) {
            if (auto drag = DragOf(*slot->Model())) {
                return drag;
            }
        }
    }
    puzzle::PuzzleScene* board = Board();
    if (board == nullptr) {
        return std::nullopt;
    }
    // Reached only when no slot gave a drag. The first draggable piece in board order decides the
    // result.
    for (puzzle::PuzzleItemViewModel* piece : board->PuzzleItems()) {
        if (piece->IsDraggable()) {
            return DragOf(*piece);
        }
    }
    return std::nullopt;
}

}  // namespace tessera::app
