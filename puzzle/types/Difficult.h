#pragma once
// The difficulty of a puzzle; it picks the level's grid size and names saved puzzles.
#include <cstdint>

#include "engine/runtime/EnumDescription.h"

namespace tessera::puzzle {

enum class Difficult : std::int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};
TESSERA_DESCRIBE_ENUM(Difficult, Easy, Medium, Hard)

}  // namespace tessera::puzzle
