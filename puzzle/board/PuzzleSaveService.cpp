/*
 * Keeps the saved puzzles as a flat list inside the save store's adapter and searches it from the
 * front by key. Initialize fetches the adapter; before that, lookups find nothing, PuzzleComplete
 * does nothing and Save throws. Save and PuzzleComplete both edit the list in memory and then
 * flush it.
 */
#include "puzzle/board/PuzzleSaveService.h"

#include <algorithm>

#include "engine/runtime/Errors.h"

namespace tessera::puzzle {

void PuzzleSaveService::Initialize() {
    if (_saveService == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleSaveService::Initialize(): no PuzzleGameSaveService was injected");
    }
    _puzzleStates = &_saveService->PuzzleStates();
}

core::PuzzleSaveKey PuzzleSaveService::KeyOf(const levels::LevelModel& model, Difficult difficult) {
    // Keyed by the level's own id, whereas the overloads taking a PuzzleModel use its SaveId.
    return core::PuzzleSaveKey{difficult, model.Def().Id};
}

core::PuzzleState* PuzzleSaveService::Find(const levels::LevelModel& model, Difficult difficult) const {
    return Find(KeyOf(model, difficult));
}

core::PuzzleState* PuzzleSaveService::Find(const PuzzleModel& puzzleModel) const {
    return Find(core::PuzzleSaveKey{puzzleModel.Difficult, puzzleModel.SaveId()});
}

core::PuzzleState* PuzzleSaveService::Find(const core::PuzzleSaveKey& key) const {
    if (_puzzleStates == nullptr) {
        return nullptr;
    }
    for (const auto& state : _puzzleStates->Data()) {
        // A record without a key never matches.
        if (state != nullptr && state->Id && *state->Id == key) {
            // The list holds owning pointers, so the record stays where it is even when the list
            // grows.
            return state.get();
        }
    }
    return nullptr;
}

bool PuzzleSaveService::IsSaved(const levels::LevelModel& model, Difficult difficult) const {
    return Find(model, difficult) != nullptr;
}

void PuzzleSaveService::Save(std::unique_ptr<core::PuzzleState> state) {
    if (state == nullptr) {
        throw engine::MissingArgumentError("PuzzleSaveService::Save(): no state was given");
    }
    if (_puzzleStates == nullptr) {
        throw engine::MissingObjectError("PuzzleSaveService::Save(): called before Initialize");
    }
    auto& list = _puzzleStates->Data();
    // Erasing comes before the append because the predicate still reads the new state, which is
    // moved away below. Empty entries in the list are left as they are.
    std::erase_if(list, [&](const std::unique_ptr<core::PuzzleState>& saved) {
        return saved != nullptr && saved->Id == state->Id;
    });
    list.push_back(std::move(state));
    _puzzleStates->Flush();
}

void PuzzleSaveService::PuzzleComplete(const PuzzleModel& puzzleModel) {
    if (_puzzleStates == nullptr) {
        return;
    }
    const core::PuzzleSaveKey key{puzzleModel.Difficult, puzzleModel.SaveId()};
    auto& list = _puzzleStates->Data();
    // Removes every match, not just the first, so no duplicate of the finished puzzle can be found
    // later.
    std::erase_if(list, [&](const std::unique_ptr<core::PuzzleState>& saved) {
        return saved != nullptr && saved->Id && *saved->Id == key;
    });
    // Flushed even when no record matched.
    _puzzleStates->Flush();
}

}  // namespace tessera::puzzle
