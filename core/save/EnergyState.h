#pragma once
// The saved energy: the count at the last change and when energy was last spent.
#include <cstdint>
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

// UTC now, in ticks of 100 ns since 0001-01-01 00:00:00 (the saved time format).
std::int64_t UtcNowTicks();

struct EnergyState {
    std::int64_t LastSpendTime = UtcNowTicks();
    std::int32_t Count = 20;
};

template <>
struct JsonRecord<EnergyState> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("LastSpendTime", &EnergyState::LastSpendTime),
                               JsonField("Count", &EnergyState::Count));
    }
};

}  // namespace tessera::core
