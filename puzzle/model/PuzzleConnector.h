#pragma once
// The connector on one side of a piece: cut inwards, sticking outwards, or a straight border side.
#include <cstdint>

namespace tessera::puzzle {

enum class PuzzleConnector : std::int32_t {
    In = 0,
    Out = 1,
    None = 2,
};

}  // namespace tessera::puzzle
