#include "puzzle/PuzzleComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "puzzle/board/PuzzleCameraController.h"
#include "puzzle/board/PuzzleItemViewModel.h"

namespace tessera::puzzle {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<PuzzleCameraController>();
    types.Register<PuzzleItemViewModel>();
}

}  // namespace tessera::puzzle
