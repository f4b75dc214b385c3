#pragma once
// Saved puzzles: one record per level and difficulty in the persisted list "PuzzleStates", found
// when a level is opened, replaced whenever the board saves, dropped when the puzzle is finished.
// Records stand in the order they were last saved, most recent last.
#include <memory>

#include "core/di/IInitializable.h"
#include "core/di/InjectMembers.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/save/PuzzleSaveKey.h"
#include "levels/LevelModel.h"
#include "puzzle/types/Difficult.h"
#include "puzzle/model/PuzzleModel.h"

namespace tessera::puzzle {

class PuzzleSaveService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(PuzzleSaveService, void, _saveService)

public:
    // Takes the save store's record of saved puzzles.
    void Initialize() override;

    // The record of this level and difficulty, or null. It stays valid until the next Save or
    // PuzzleComplete of the same key.
    core::PuzzleState* Find(const levels::LevelModel& model, Difficult difficult) const;
    bool IsSaved(const levels::LevelModel& model, Difficult difficult) const;
    // The record the puzzle goes under (its own for a puzzle of a given grid), or null.
    core::PuzzleState* Find(const PuzzleModel& puzzleModel) const;
    // Drops every record of the state's key, appends the state and writes the whole list.
    void Save(std::unique_ptr<core::PuzzleState> state);
    // Drops the finished puzzle's record and writes the list, so a restart does not offer to
    // continue a puzzle that was already finished.
    void PuzzleComplete(const PuzzleModel& puzzleModel);

private:
    static core::PuzzleSaveKey KeyOf(const levels::LevelModel& model, Difficult difficult);
    core::PuzzleState* Find(const core::PuzzleSaveKey& key) const;

    core::Inject<core::PuzzleGameSaveService> _saveService;
    core::ObjectSaveAdapter<core::PuzzleStateList>* _puzzleStates = nullptr;
};

}  // namespace tessera::puzzle
