#pragma once
// How the level play overlay reaches the puzzle side: saved puzzles from the saved-puzzle service,
// a new puzzle's cost from the energy service, the puzzle model made here and kept while it is
// played, the puzzle scene shown with it. A new puzzle that energy can't pay for is refused with
// the need-energy form over the current scene (energy always suffices in this game, but the
// refusal stays wired for a service that counts).
#include <memory>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/SceneManager.h"
#include "menus/play/IPuzzleLauncher.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleModel.h"
#include "services/EnergyService.h"

namespace tessera::app {

class PuzzleLauncher : public menus::IPuzzleLauncher {
    TESSERA_INJECT_MEMBERS(PuzzleLauncher, void, _puzzleSaveService, _energyService, _sceneManager)

public:
    bool IsSaved(const levels::LevelModel& level, puzzle::Difficult difficult) const override;
    // Takes a new puzzle's cost; false, and nothing taken, when energy does not suffice.
    bool TrySpendEnergy() override;
    void ShowNeedEnergy() override;
    void StartPuzzle(levels::LevelModel& level, puzzle::Difficult difficult) override;

    puzzle::PuzzleModel* Played() const { return _played.get(); }

private:
    core::Inject<puzzle::PuzzleSaveService> _puzzleSaveService;
    core::Inject<services::EnergyService> _energyService;
    core::Inject<core::SceneManager> _sceneManager;
    std::unique_ptr<puzzle::PuzzleModel> _played;
    std::unique_ptr<puzzle::PuzzleModel> _previous;
};

}  // namespace tessera::app
