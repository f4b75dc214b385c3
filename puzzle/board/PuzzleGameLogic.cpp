/*
 * Compares a running count of placed pieces, zeroed by each new round, with the size of the
 * round's preset list, which is read afresh on every query.
 */
#include "puzzle/board/PuzzleGameLogic.h"

namespace tessera::puzzle {

void PuzzleGameLogic::StartRound(PuzzleModel* puzzleModel) {
    _placedCount = 0;
    _puzzleModel = puzzleModel;
}

void PuzzleGameLogic::PlacePuzzle() {
    ++_placedCount;
}

bool PuzzleGameLogic::IsFinish() const {
    if (_puzzleModel == nullptr) {
        return false;
    }
    const auto& items = _puzzleModel->Struct.ItemPresets;
    // No preset list counts as zero pieces, so such a puzzle is finished from the start.
    const std::size_t count = items ? items->size() : 0;
    return static_cast<std::size_t>(_placedCount) >= count;
}

}  // namespace tessera::puzzle
