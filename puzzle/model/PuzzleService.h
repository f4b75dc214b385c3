#pragma once
// The puzzle service registered at start-up. It holds nothing and offers nothing yet: puzzles are
// made as PuzzleModel objects by whoever starts a level.

namespace tessera::puzzle {

class PuzzleService {};

}  // namespace tessera::puzzle
