#pragma once
// Whether the player has rated the game.
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct RateState {
    bool Rated = false;
};

template <>
struct JsonRecord<RateState> {
    static constexpr auto Fields() { return std::make_tuple(JsonField("Rated", &RateState::Rated)); }
};

}  // namespace tessera::core
