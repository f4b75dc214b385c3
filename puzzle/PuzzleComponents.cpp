/*
 * Registers the puzzle's component types with the engine's registry, then gives the board scene
 * the view type of its screen.
 */
#include "puzzle/PuzzleComponents.h"

#include "core/views/ViewType.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "puzzle/board/PuzzleCameraController.h"
#include "puzzle/board/PuzzleItemViewModel.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/EndSoundController.h"
#include "puzzle/screen/PuzzleComplateScreen.h"
#include "puzzle/screen/PuzzlePreview.h"
#include "puzzle/screen/PuzzleScreen.h"
#include "puzzle/screen/UiPuzzleItemViewModel.h"

namespace tessera::puzzle {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<PuzzleCameraController>();
    types.Register<PuzzleItemViewModel>();
    types.Register<PuzzleScene>();
    types.Register<PuzzleScreen>();
    types.Register<UiPuzzleItemViewModel>();
    types.Register<PuzzleComplateScreen>();
    types.Register<EndSoundController>();
    types.Register<PuzzlePreview>();
    // The setter is static, so one call here serves the whole class, and the scene receives the
    // type as a value without having to name the screen class here.
    PuzzleScene::SetScreenType(core::ViewType::Of<PuzzleScreen>());
}

}  // namespace tessera::puzzle
