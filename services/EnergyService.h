#pragma once
// What a new puzzle costs. Energy never runs out in this game: the amount always reads full and
// every spend succeeds, but the saved record still follows each spend and each watched ad, and the
// refill cooldown is worked out from it as if energy were counted.
#include <chrono>
#include <cstdint>
#include <ratio>

#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/save/ObjectSaveAdapter.h"
#include "core/save/PuzzleGameSaveService.h"

namespace tessera::services {

// The saved time's unit: 100 ns.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class EnergyService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(EnergyService, void, _saveService)

public:
    // Takes the "EnergyState" record from the save service.
    void Initialize() override;

    int Energy() const { return _maxEnergy; }
    int GetEnergy() const { return Energy(); }
    int MaxEnergy() const { return _maxEnergy; }
    bool IsFull() const { return true; }
    int PlayCost() const { return _playCost; }
    // What one watched ad adds (the energy screen says so on its video button).
    int AdReward() const { return _adReward; }

    // Always succeeds: the record holds the full amount less one play and the time of this spend.
    bool TrySpendEnergy();
    // Logs "WatchAd" and adds the reward to the recorded count.
    void WatchAd();

    // Whole cooldown steps since the last spend, counted toward zero (a spend in the future, after
    // the clock went back, counts none).
    int GetCooldownedCount() const;
    int GetCooldownedCount(std::int64_t nowTicks) const;
    // Time left until the next step after the last spend: 0 to 600 s, more if the clock went back.
    Ticks GetRefreshCooldown() const;
    Ticks GetRefreshCooldown(std::int64_t nowTicks) const;

    // The record itself (empty before Initialize).
    const core::EnergyState& State() const;

private:
    static constexpr int _maxEnergy = 20;
    static constexpr int _energyCooldown = 600;
    static constexpr int _playCost = 5;
    static constexpr int _adReward = 5;

    core::ObjectSaveAdapter<core::EnergyState>& Adapter() const;
    // now - LastSpendTime, held within half the tick range so that no later step overflows on a
    // damaged record's extreme time.
    std::int64_t TicksSinceLastSpend(std::int64_t nowTicks) const;

    core::Inject<core::PuzzleGameSaveService> _saveService;
    core::ObjectSaveAdapter<core::EnergyState>* _energyState = nullptr;
};

}  // namespace tessera::services
