#pragma once
// Draws a puzzle's structure: a random tab or blank for every inner edge, the complement on the
// neighbour across it, straight sides on the border, and each cell's shape from the catalogue.
// Keeps no state between calls.
#include <vector>

#include "core/di/InjectMembers.h"
#include "engine/runtime/Vector.h"
#include "puzzle/model/PuzzleGeneratorItem.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/types/PuzzleStruct.h"

namespace tessera::puzzle {

class PuzzleStructGenerator {
    TESSERA_INJECT_MEMBERS(PuzzleStructGenerator, void, _puzzleItemService)

public:
    // Cells are visited column by column (x outer, y inner), sides Up, Left, Down, Right; the
    // random draws come from the shared generator in that order. A pattern the catalogue lacks is a
    // KeyNotFoundError; a negative size is an ArgumentOutOfRangeError ("size").
    PuzzleStruct Generate(engine::Vector2Int size) const;

    static int GetLineIndex(engine::Vector2Int index, engine::Vector2Int size) {
        return index.x + index.y * size.x;
    }
    static bool IsOutOfRange(engine::Vector2Int position, engine::Vector2Int size) {
        return position.x < 0 || position.x >= size.x || position.y < 0 || position.y >= size.y;
    }
    // The struct items of finished working cells, in the same column-by-column order.
    static std::vector<PuzzleStructItem> ToStructItem(const std::vector<PuzzleGeneratorItem>& items,
                                                      engine::Vector2Int size,
                                                      const PuzzleItemService& puzzleItemService);

private:
    core::Inject<PuzzleItemService> _puzzleItemService;
};

}  // namespace tessera::puzzle
