#pragma once
// Where a player's hand would go to place a piece, asked of the game as it stands: the piece's
// slot in the side panel (or the piece itself, loose on the board) and its cell, both in screen
// pixels from the bottom-left. Scripts and autoplay use it to aim their drags; the drags
// themselves go through the window's event queue like any other input.
#include <optional>
#include <string>

#include "core/localization/UiService.h"
#include "core/scenes/SceneManager.h"
#include "engine/runtime/Vector.h"

namespace tessera::puzzle {
class PuzzleItemViewModel;
class PuzzleScene;
class PuzzleScreen;
}  // namespace tessera::puzzle

namespace tessera::app {

struct PieceDrag {
    engine::Vector2 From;
    engine::Vector2 To;
    // From a slot of the panel: the drag first moves sideways inside the panel, as a hand does,
    // so the panel sees a drag begin on the slot before it crosses onto the board.
    bool FromPanel = false;
    // The piece's cell, "column,row", for logs.
    std::string Cell;
};

class PuzzleGestures {
public:
    PuzzleGestures(core::SceneManager& scenes, core::UiService& ui) : _scenes(scenes), _ui(ui) {}

    // The board while it is the current scene and shown, else null.
    puzzle::PuzzleScene* Board() const;
    puzzle::PuzzleScreen* Screen() const;
    // The board takes drags: shown, no opening animation or completion running.
    bool Playable() const;
    bool Finished() const;

    // Piece `index` of the board (the order pieces were made in) into its cell; none while it
    // can't be reached (the board is not playable, the piece is placed or its slot is scrolled
    // out of sight).
    std::optional<PieceDrag> PlacePiece(int index) const;
    // The topmost piece of the panel in sight, or else a loose piece on the board.
    std::optional<PieceDrag> PlaceNext() const;
    int PieceCount() const;

private:
    std::optional<PieceDrag> DragOf(const puzzle::PuzzleItemViewModel& piece) const;
    engine::Vector2 CellOnScreen(const puzzle::PuzzleItemViewModel& piece) const;
    bool InPanelView(engine::Vector2 screenPoint) const;

    core::SceneManager& _scenes;
    core::UiService& _ui;
};

}  // namespace tessera::app
