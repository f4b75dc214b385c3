#pragma once
// The engine's template components (rendering, colliders, the interface widgets, audio outputs). The game
// host and test fixtures register them before loading templates. It sits in the interface module, the one
// engine module that sees rendering and input.
namespace tessera::engine {

class ComponentTypeRegistry;

void RegisterComponents(ComponentTypeRegistry& types);

}  // namespace tessera::engine
