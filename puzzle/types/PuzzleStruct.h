#pragma once
// The structure of one puzzle: its grid size and the shape of every cell.
#include <optional>
#include <vector>

#include "engine/runtime/Vector.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::puzzle {

struct PuzzleStruct {
    std::optional<std::vector<PuzzleStructItem>> ItemPresets;  // absent until generated or read
    engine::Vector2Int Size{0, 0};                             // x columns, y rows
};

}  // namespace tessera::puzzle
