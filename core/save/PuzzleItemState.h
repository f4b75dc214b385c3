#pragma once
// The saved state of one piece of a saved puzzle.
#include <cstdint>
#include <optional>
#include <tuple>

#include "core/save/PuzzleItemStateCondition.h"
#include "core/save/PuzzleModelJson.h"
#include "engine/runtime/Vector.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::core {

struct PuzzleItemState {
    puzzle::PuzzleStructItem Key;
    engine::Vector3 Position{0.0f, 0.0f, 0.0f};  // zero for a piece in the side panel
    PuzzleItemStateCondition Condition = PuzzleItemStateCondition::Buffer;
    std::int32_t Index = 0;
    // Quarter turns the piece lies turned by (the rotation mode); records without it have none.
    std::optional<std::int32_t> Turn{};
};

template <>
struct JsonRecord<PuzzleItemState> {
    static constexpr auto Fields() {
        using T = PuzzleItemState;
        return std::make_tuple(JsonField("Key", &T::Key), JsonField("Position", &T::Position),
                               JsonField("Condition", &T::Condition), JsonField("Index", &T::Index),
                               JsonLaterField("Turn", &T::Turn));
    }
};

}  // namespace tessera::core
