#pragma once
// The connector on one side of a piece: cut inwards, sticking outwards, or a straight border side.
#include <cstdint>

#include "engine/runtime/EnumDescription.h"

namespace tessera::puzzle {

enum class PuzzleConnector : std::int32_t {
    In = 0,
    Out = 1,
    None = 2,
};
TESSERA_DESCRIBE_ENUM(PuzzleConnector, In, Out, None)

}  // namespace tessera::puzzle
