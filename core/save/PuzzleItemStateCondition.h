#pragma once
// Where a saved piece was: in the side panel, loose on the board, or snapped into its cell.
#include <cstdint>

#include "engine/runtime/EnumDescription.h"

namespace tessera::core {

enum class PuzzleItemStateCondition : std::int32_t {
    Buffer = 0,
    OnScene = 1,
    Placed = 2,
};
TESSERA_DESCRIBE_ENUM(PuzzleItemStateCondition, Buffer, OnScene, Placed)

}  // namespace tessera::core
