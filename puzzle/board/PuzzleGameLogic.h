#pragma once
// Counts the pieces in place and says when the puzzle is finished.
#include <cstdint>

#include "puzzle/model/PuzzleModel.h"

namespace tessera::puzzle {

class PuzzleGameLogic {
public:
    void StartRound(PuzzleModel* puzzleModel);
    // One more piece in place (snapped, or restored as placed); which piece is not recorded.
    void PlacePuzzle();
    // A puzzle is present and at least as many pieces are placed as its structure has.
    bool IsFinish() const;

    std::int32_t PlacedCount() const { return _placedCount; }

private:
    std::int32_t _placedCount = 0;
    PuzzleModel* _puzzleModel = nullptr;
};

}  // namespace tessera::puzzle
