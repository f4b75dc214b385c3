/*
 * Registers PuzzleApp, the one component type of this library, with the registry it is given.
 */
#include "app/AppComponents.h"

#include "app/PuzzleApp.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"

namespace tessera::app {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<PuzzleApp>();
}

}  // namespace tessera::app
