/*
 * Lays the grid out in the piece container's local space and tests drops against it. Init must
 * come before SetPuzzle, which multiplies the cell size by the grid size to get the world size
 * that every cell position depends on.
 */
#include "puzzle/board/PuzzlePositionController.h"

#include <glm/geometric.hpp>

namespace tessera::puzzle {

void PuzzlePositionController::Init(engine::Vector2 itemSize) {
    _itemSize = itemSize;
}

void PuzzlePositionController::SetPuzzle(puzzle::PuzzleModel* puzzleModel) {
    _puzzleModel = puzzleModel;
    // No puzzle gives a grid of 0 by 0 and so a world size of zero.
    const engine::Vector2Int size = puzzleModel != nullptr ? puzzleModel->Struct.Size : engine::Vector2Int(0);
    _puzzleWorldSize = {static_cast<float>(size.x) * _itemSize.x, static_cast<float>(size.y) * _itemSize.y};
}

engine::Vector3 PuzzlePositionController::GetPuzzleItemPosition(const puzzle::PuzzleStructItem& item) const {
    const engine::Vector3 cell{2.0f * static_cast<float>(item.Position.x),
                               2.0f * static_cast<float>(item.Position.y), 0.0f};
    const engine::Vector3 halfPicture{_puzzleWorldSize.x / 2.0f, _puzzleWorldSize.y / 2.0f, 0.0f};
    const engine::Vector3 halfCell{_itemSize.x / 2.0f, _itemSize.y / 2.0f, 0.0f};
    // With cells of 2 units and 4 columns the world is 8 wide: column 0 lies at 0 - 4 + 1 = -3 and
    // column 3 at 6 - 4 + 1 = 3.
    return cell - halfPicture + halfCell;
}

bool PuzzlePositionController::TryMagnetizationToPlace(const puzzle::PuzzleStructItem& item,
                                                       engine::Vector3 targetPosition,
                                                       engine::Vector3& magnetizedPosition) const {
    const engine::Vector3 place = GetPuzzleItemPosition(item);
    if (glm::distance(place, targetPosition) < MagnateDistance()) {
        magnetizedPosition = place;
        return true;
    }
    magnetizedPosition = engine::Vector3(0.0f);
    return false;
}

}  // namespace tessera::puzzle
