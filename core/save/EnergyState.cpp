#include "core/save/EnergyState.h"

#include <chrono>

namespace tessera::core {

std::int64_t UtcNowTicks() {
    // Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr std::int64_t UnixEpochTicks = 719162LL * 24 * 60 * 60 * 10'000'000;
    const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceUnix);
    return UnixEpochTicks + ticks.count();
}

}  // namespace tessera::core
