#pragma once
// The side panel of waiting pieces as the board sees it: the puzzle screen over the board
// implements it. Viewport points run 0..1 across the screen.
#include "engine/runtime/Vector.h"

namespace tessera::puzzle {

class PuzzleItemViewModel;

class IPuzzleSidePanel {
public:
    virtual ~IPuzzleSidePanel() = default;
    // The panel's share of the screen width (0..1).
    virtual float GetSidePanelViewportWight() const = 0;
    // The point lies in the board area, left of the panel.
    virtual bool InScreenSpace(engine::Vector2 viewportPoint) const = 0;
    // The piece joins the panel, at a random place or at the bottom.
    virtual void AddPuzzleToBuffer(PuzzleItemViewModel& piece, bool randomPlace) = 0;
    // The panel takes the piece when the point lies outside the board area.
    virtual bool TryAddToBuffer(PuzzleItemViewModel& piece, engine::Vector2 viewportPoint) = 0;
    // true: the next-level button instead of the panel; false: the panel.
    virtual void SetNextButton(bool show) = 0;
    // Every slot back to its pool.
    virtual void CleanUp() = 0;
};

}  // namespace tessera::puzzle
