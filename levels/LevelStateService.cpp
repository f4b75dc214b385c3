#include "levels/LevelStateService.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/Errors.h"

namespace tessera::levels {

namespace {

bool HasState(const core::LevelStateList& states, const std::string& id) {
    return std::any_of(states.begin(), states.end(),
                       [&](const std::unique_ptr<core::LevelState>& state) { return state->Id == id; });
}

std::unique_ptr<core::LevelState> NewLockedState(const std::string& id) {
    auto state = std::make_unique<core::LevelState>();
    state->Id = id;
    state->Lock = true;
    state->Passed = false;
    return state;
}

}  // namespace

void LevelStateService::Initialize() {
    if (_gameSaveService == nullptr || _puzzleBalance == nullptr) {
        throw engine::MissingObjectError(
            "LevelStateService::Initialize(): the save store or the design data was not injected");
    }
    _adapter = &_gameSaveService->LevelStates();
    core::LevelStateList& states = _adapter->Data();
    // Null records in a hand-edited save would break every later reader; they carry nothing.
    std::erase_if(states, [](const std::unique_ptr<core::LevelState>& state) { return state == nullptr; });
    static const std::vector<core::LevelDef> noLevels;
    const auto& levels = _puzzleBalance->Levels ? *_puzzleBalance->Levels : noLevels;
    // On a first launch every level is new; afterwards only levels added by an update are.
    for (const core::LevelDef& level : levels) {
        if (states.empty() || !HasState(states, level.Id)) {
            states.push_back(NewLockedState(level.Id));
        }
    }
    if (states.empty()) {
        throw engine::Error(
            "LevelStateService::Initialize(): the design data has no levels, so no level can be played");
    }
    // The first state is always playable, whichever level it belongs to.
    states.front()->Lock = false;
    Flush();
    _levelStates = &states;
}

void LevelStateService::Flush() {
    if (_adapter != nullptr) {
        _adapter->Flush();
    }
}

}  // namespace tessera::levels
