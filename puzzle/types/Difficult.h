#pragma once
// The difficulty of a puzzle; it picks the level's grid size and names saved puzzles.
#include <cstdint>

namespace tessera::puzzle {

enum class Difficult : std::int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

}  // namespace tessera::puzzle
