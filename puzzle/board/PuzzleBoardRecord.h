#pragma once
// The saved record of a board as it lies now: every piece of the collection in collection order
// with its condition, position and sibling index. Sibling indices are read in one pass over the
// piece container's children (asking each piece for its own would walk them once per piece, which
// a board of 10,000 pieces cannot afford on every save).
#include <memory>

#include "core/save/PuzzleState.h"
#include "puzzle/board/PuzzleCollection.h"
#include "puzzle/board/PuzzlePositionController.h"
#include "puzzle/model/PuzzleModel.h"

namespace tessera::puzzle {

class PuzzleBoardRecord {
public:
    // While the opening animation runs every piece is recorded as waiting in the panel; in the
    // rotation mode each piece's turn is kept too.
    static std::unique_ptr<core::PuzzleState> Make(const PuzzleModel& puzzle, const PuzzleCollection& pieces,
                                                   const PuzzlePositionController& positions, bool playAnimation,
                                                   bool rotationMode = false);
};

}  // namespace tessera::puzzle
