#include "services/EnergyService.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/analytics/Analytics.h"

namespace tessera::services {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 2;
}  // namespace

void EnergyService::Initialize() {
    if (!_saveService) {
        throw std::logic_error("EnergyService::Initialize(): no save service");
    }
    _energyState = &_saveService->EnergyState();
}

core::ObjectSaveAdapter<core::EnergyState>& EnergyService::Adapter() const {
    if (_energyState == nullptr) {
        throw std::logic_error("EnergyService: used before Initialize()");
    }
    return *_energyState;
}

const core::EnergyState& EnergyService::State() const {
    return Adapter().Data();
}

bool EnergyService::TrySpendEnergy() {
    auto& adapter = Adapter();
    adapter.Data().Count = _maxEnergy - _playCost;
    adapter.Data().LastSpendTime = core::UtcNowTicks();
    adapter.Flush();
    return true;
}

void EnergyService::WatchAd() {
    platform::Analytics::LogEvent("WatchAd");
    auto& adapter = Adapter();
    auto& count = adapter.Data().Count;
    // A damaged record's count near the top of the range must not wrap round.
    count = count > std::numeric_limits<std::int32_t>::max() - _adReward
                ? std::numeric_limits<std::int32_t>::max()
                : count + _adReward;
    adapter.Flush();
}

std::int64_t EnergyService::TicksSinceLastSpend(std::int64_t nowTicks) const {
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(nowTicks, State().LastSpendTime, &elapsed)) {
        return nowTicks < State().LastSpendTime ? -kLimit : kLimit;
    }
    return elapsed < -kLimit ? -kLimit : (elapsed > kLimit ? kLimit : elapsed);
}

int EnergyService::GetCooldownedCount() const {
    return GetCooldownedCount(core::UtcNowTicks());
}

int EnergyService::GetCooldownedCount(std::int64_t nowTicks) const {
    constexpr std::int64_t stepTicks = _energyCooldown * kTicksPerSecond;
    // Integer division truncates toward zero, as the steps must.
    const std::int64_t steps = TicksSinceLastSpend(nowTicks) / stepTicks;
    return static_cast<int>(std::ceil(static_cast<float>(steps)));
}

Ticks EnergyService::GetRefreshCooldown() const {
    return GetRefreshCooldown(core::UtcNowTicks());
}

Ticks EnergyService::GetRefreshCooldown(std::int64_t nowTicks) const {
    constexpr std::int64_t stepTicks = _energyCooldown * kTicksPerSecond;
    const std::int64_t elapsed = TicksSinceLastSpend(nowTicks);
    // The whole steps as GetCooldownedCount counts them, without its float (which is exact only up
    // to 2^24 steps, some three centuries).
    const std::int64_t steps = elapsed / stepTicks;
    // (LastSpendTime + (steps + 1) cooldowns) - now, taken apart so that no sum leaves the range.
    return Ticks((steps + 1) * stepTicks - elapsed);
}

}  // namespace tessera::services
