#pragma once
// The saved progress of every level, one state per level in the record "LevelStates". At start-up
// it gives every level of the design data a state (new ones locked, at the end) and makes the
// first state playable. Made and filled by the level service; not registered in the container.
#include "core/balance/PuzzleBalance.h"
#include "core/di/InjectMembers.h"
#include "core/save/PuzzleGameSaveService.h"

namespace tessera::levels {

class LevelStateService {
    TESSERA_INJECT_MEMBERS(LevelStateService, void, _gameSaveService, _puzzleBalance)

public:
    // Merges the design data's levels into the saved list and writes it once. No levels in the
    // design data and nothing saved leaves no state to make playable: an error.
    void Initialize();
    // Writes the whole list.
    void Flush();

    // The list held by the save store's adapter; empty before Initialize.
    core::LevelStateList& LevelStates() { return *_levelStates; }
    const core::LevelStateList& LevelStates() const { return *_levelStates; }

private:
    core::Inject<core::PuzzleGameSaveService> _gameSaveService;
    core::Inject<core::PuzzleBalance> _puzzleBalance;
    core::ObjectSaveAdapter<core::LevelStateList>* _adapter = nullptr;
    core::LevelStateList _none;
    core::LevelStateList* _levelStates = &_none;
};

}  // namespace tessera::levels
