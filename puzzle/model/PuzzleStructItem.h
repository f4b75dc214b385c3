#pragma once
// One cell of a puzzle's structure: the shape of its piece and the cell. It is the identity of a piece.
#include "engine/runtime/Vector.h"
#include "puzzle/model/PuzzleItemTypeKey.h"

namespace tessera::puzzle {

struct PuzzleStructItem {
    PuzzleItemTypeKey PuzzleKey;
    engine::Vector2Int Position{0, 0};  // x from the left, y from the bottom

    bool operator==(const PuzzleStructItem& other) const = default;
};

}  // namespace tessera::puzzle
