#pragma once
// The application's own template components (the boot scene's PuzzleApp). GameHost registers them
// with every library's components.
namespace tessera::engine {
class ComponentTypeRegistry;
}

namespace tessera::app {

void RegisterComponents(engine::ComponentTypeRegistry& types);

}  // namespace tessera::app
