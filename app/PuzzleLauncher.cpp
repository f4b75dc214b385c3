#include "app/PuzzleLauncher.h"

#include "core/scenes/SceneViewModel.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "puzzle/board/PuzzleScene.h"

namespace tessera::app {

bool PuzzleLauncher::IsSaved(const levels::LevelModel& level, puzzle::Difficult difficult) const {
    return _puzzleSaveService && _puzzleSaveService->IsSaved(level, difficult);
}

bool PuzzleLauncher::TrySpendEnergy() {
    if (!_energyService) {
        // The container has already logged what is missing. Energy always suffices in this game,
        // so a missing service must not lock every new puzzle.
        return true;
    }
    return _energyService->TrySpendEnergy();
}

void PuzzleLauncher::ShowNeedEnergy() {
    core::SceneViewModel* scene = _sceneManager ? _sceneManager->CurrentSceneBehaviour() : nullptr;
    if (scene != nullptr && scene->ScreenManager() != nullptr) {
        scene->ScreenManager()->GetScreen<menus::NeedEnergyScreen>().Show(true);
    }
}

void PuzzleLauncher::StartPuzzle(levels::LevelModel& level, puzzle::Difficult difficult) {
    // The scene holds the model by reference while it is played. A Show still waiting for its
    // picture is cancelled by the new one and ends in a later frame, so the model before stays
    // until the next start.
    auto model = std::make_unique<puzzle::PuzzleModel>(level, difficult);
    _sceneManager->Get<puzzle::PuzzleScene>().Show(*model).Detach();
    _previous = std::move(_played);
    _played = std::move(model);
}

}  // namespace tessera::app
