#pragma once
// The game's saved-game store: its records, each read once when the store is made at start-up.
// Saved puzzles older than the current format are dropped once (their text kept under a backup key).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/save/BestTimeState.h"
#include "core/save/EnergyState.h"
#include "core/save/GameOptionsState.h"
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
using BestTimeList = std::vector<BestTimeState>;

class PuzzleGameSaveService : public GameSaveService {
public:
    PuzzleGameSaveService();

    ObjectSaveAdapter<LevelStateList>& LevelStates() { return _levelStates; }
    ObjectSaveAdapter<core::SoundState>& SoundState() { return _soundState; }
    ObjectSaveAdapter<core::EnergyState>& EnergyState() { return _energyState; }
    ObjectSaveAdapter<PuzzleStateList>& PuzzleStates() { return _puzzleStates; }
    ObjectSaveAdapter<RateState>& Rated() { return _rated; }
    ObjectSaveAdapter<VersionInfo>& Version() { return _version; }
    // The optional ways to play and the best times, records that came after the first six.
    ObjectSaveAdapter<GameOptionsState>& GameOptions() { return _gameOptions; }
    ObjectSaveAdapter<BestTimeList>& BestTimes() { return _bestTimes; }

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
    ObjectSaveAdapter<GameOptionsState> _gameOptions{"GameOptions"};
    ObjectSaveAdapter<BestTimeList> _bestTimes{"BestTimes"};
};

}  // namespace tessera::core
