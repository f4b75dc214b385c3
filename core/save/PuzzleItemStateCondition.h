#pragma once
// Where a saved piece was: in the side panel, loose on the board, or snapped into its cell.
#include <array>
#include <cstdint>
#include <utility>

#include "core/save/JsonCodec.h"

namespace tessera::core {

enum class PuzzleItemStateCondition : std::int32_t {
    Buffer = 0,
    OnScene = 1,
    Placed = 2,
};

template <>
struct JsonEnum<PuzzleItemStateCondition> {
    static constexpr std::array<std::pair<const char*, PuzzleItemStateCondition>, 3> Names{{
        {"Buffer", PuzzleItemStateCondition::Buffer},
        {"OnScene", PuzzleItemStateCondition::OnScene},
        {"Placed", PuzzleItemStateCondition::Placed},
    }};
};

}  // namespace tessera::core
