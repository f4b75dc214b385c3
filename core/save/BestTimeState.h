#pragma once
// The best time of one level and difficulty: the fewest seconds a timed puzzle of it took.
#include <optional>
#include <tuple>

#include "core/save/PuzzleSaveKey.h"

namespace tessera::core {

struct BestTimeState {
    std::optional<PuzzleSaveKey> Id;
    float Time = 0.0f;  // seconds
};

template <>
struct JsonRecord<BestTimeState> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("Id", &BestTimeState::Id), JsonField("Time", &BestTimeState::Time));
    }
};

}  // namespace tessera::core
