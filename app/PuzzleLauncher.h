#pragma once
// How the level play overlay reaches the puzzle side: saved puzzles from the saved-puzzle service,
// the puzzle model made here and kept while it is played, the puzzle scene shown with it. Energy
// always suffices in this game (every new puzzle's cost is taken and the counter stays full), so
// no new puzzle is ever refused and the need-energy form, over the current scene, is never asked
// for.
#include <memory>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/SceneManager.h"
#include "menus/play/IPuzzleLauncher.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleModel.h"

namespace tessera::app {

class PuzzleLauncher : public menus::IPuzzleLauncher {
    TESSERA_INJECT_MEMBERS(PuzzleLauncher, void, _puzzleSaveService, _sceneManager)

public:
    bool IsSaved(const levels::LevelModel& level, puzzle::Difficult difficult) const override;
    bool TrySpendEnergy() override { return true; }
    void ShowNeedEnergy() override;
    void StartPuzzle(levels::LevelModel& level, puzzle::Difficult difficult) override;

    puzzle::PuzzleModel* Played() const { return _played.get(); }

private:
    core::Inject<puzzle::PuzzleSaveService> _puzzleSaveService;
    core::Inject<core::SceneManager> _sceneManager;
    std::unique_ptr<puzzle::PuzzleModel> _played;
    std::unique_ptr<puzzle::PuzzleModel> _previous;
};

}  // namespace tessera::app
