#include "puzzle/PuzzleComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "puzzle/board/PuzzleCameraController.h"
#include "puzzle/board/PuzzleItemViewModel.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/PuzzleScreen.h"

namespace tessera::puzzle {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<PuzzleCameraController>();
    types.Register<PuzzleItemViewModel>();
    types.Register<PuzzleScene>();
    types.Register<PuzzleScreen>();
}

}  // namespace tessera::puzzle
