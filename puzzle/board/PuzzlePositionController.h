#pragma once
// Where each piece belongs on the board: the grid laid out around the origin of the piece container,
// and whether a dropped piece is close enough to its own cell to snap into it.
#include "engine/runtime/Vector.h"
#include "puzzle/model/PuzzleItemModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::puzzle {

class PuzzlePositionController {
public:
    // The world size of one cell (the catalogue's PuzzleCeilWordSize2).
    void Init(engine::Vector2 itemSize);
    // The puzzle on the board; recomputes PuzzleWorldSize.
    void SetPuzzle(puzzle::PuzzleModel* puzzleModel);

    engine::Vector2 ItemSize() const { return _itemSize; }
    puzzle::PuzzleModel* PuzzleModel() const { return _puzzleModel; }
    engine::Vector2 PuzzleWorldSize() const { return _puzzleWorldSize; }
    // Drops nearer than this to the piece's own cell centre snap.
    float MagnateDistance() const { return _itemSize.x * 0.9f; }

    // The local position of the piece's own cell. Cell centres are 2 units apart whatever the
    // measured cell size; the picture's half size and half a cell come from the measured size.
    engine::Vector3 GetPuzzleItemPosition(const puzzle::PuzzleStructItem& item) const;
    engine::Vector3 GetPuzzleItemPosition(const PuzzleItemModel& item) const {
        return GetPuzzleItemPosition(item.PuzzleStructItem());
    }

    // True, with the cell's position, when the drop point (z included) lies strictly nearer than
    // MagnateDistance to the piece's own cell; otherwise false and (0, 0, 0).
    bool TryMagnetizationToPlace(const puzzle::PuzzleStructItem& item, engine::Vector3 targetPosition,
                                 engine::Vector3& magnetizedPosition) const;
    bool TryMagnetizationToPlace(const PuzzleItemModel& item, engine::Vector3 targetPosition,
                                 engine::Vector3& magnetizedPosition) const {
        return TryMagnetizationToPlace(item.PuzzleStructItem(), targetPosition, magnetizedPosition);
    }

private:
    engine::Vector2 _itemSize{0.0f};
    puzzle::PuzzleModel* _puzzleModel = nullptr;
    engine::Vector2 _puzzleWorldSize{0.0f};
};

}  // namespace tessera::puzzle
