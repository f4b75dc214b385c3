#pragma once
// One level at run time: its design record and its saved state. The state is the very object in
// the level-state list, so a change made here reaches storage with the next flush of that list.
#include <string>

#include "core/balance/LevelDef.h"
#include "core/save/LevelState.h"
#include "engine/runtime/Event.h"

namespace tessera::levels {

class LevelModel {
public:
    LevelModel(const core::LevelDef& def, core::LevelState* state);
    LevelModel(const LevelModel&) = delete;
    LevelModel& operator=(const LevelModel&) = delete;

    // Owned by the design data, which lives for the whole run.
    const core::LevelDef& Def() const { return *_def; }

    // The saved state (owned by the level-state list).
    core::LevelState* State;

    // Called with this level when a puzzle of it has been finished, in the order added.
    engine::Event<LevelModel&> EventLevelComplete;

    const std::string& Id() const { return _def->Id; }
    bool IsLock() const { return State->Lock; }
    bool IsPassed() const { return State->Passed; }

    // Raises EventLevelComplete; nothing happens without handlers.
    void Complete();

private:
    const core::LevelDef* _def;
};

}  // namespace tessera::levels
