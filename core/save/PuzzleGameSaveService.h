#pragma once
// The game's saved-game store: its six records, each read once when the store is made at start-up.
// Saved puzzles older than the current format are dropped once (their text kept under a backup key).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/save/EnergyState.h"
#include "core/save/GameSaveService.h"
#include "core/save/LevelState.h"
#include "core/save/ObjectSaveAdapter.h"
#include "core/save/PuzzleState.h"
#include "core/save/RateState.h"
#include "core/save/SoundState.h"
#include "core/save/VersionInfo.h"

namespace tessera::core {

// Records in these lists keep their address for the whole run: models hold on to them.
using LevelStateList = std::vector<std::unique_ptr<LevelState>>;
using PuzzleStateList = std::vector<std::unique_ptr<PuzzleState>>;

class PuzzleGameSaveService : public GameSaveService {
public:
    PuzzleGameSaveService();

    ObjectSaveAdapter<LevelStateList>& LevelStates() { return _levelStates; }
    ObjectSaveAdapter<core::SoundState>& SoundState() { return _soundState; }
    ObjectSaveAdapter<core::EnergyState>& EnergyState() { return _energyState; }
    ObjectSaveAdapter<PuzzleStateList>& PuzzleStates() { return _puzzleStates; }
    ObjectSaveAdapter<RateState>& Rated() { return _rated; }
    ObjectSaveAdapter<VersionInfo>& Version() { return _version; }

private:
    void DropOutdatedPuzzles();

    std::uint32_t _currentVersion = 2;
    // Read in this order.
    ObjectSaveAdapter<LevelStateList> _levelStates{"LevelStates"};
    ObjectSaveAdapter<core::SoundState> _soundState{"SoundState"};
    ObjectSaveAdapter<core::EnergyState> _energyState{"EnergyState"};
    ObjectSaveAdapter<PuzzleStateList> _puzzleStates{"PuzzleStates"};
    ObjectSaveAdapter<RateState> _rated{"Rated"};
    ObjectSaveAdapter<VersionInfo> _version{"Version"};
};

}  // namespace tessera::core
