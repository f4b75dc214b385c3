#pragma once
// The puzzle library's template components, registered by name for the game host and the tests.
namespace tessera::engine {
class ComponentTypeRegistry;
}

namespace tessera::puzzle {

void RegisterComponents(engine::ComponentTypeRegistry& types);

}  // namespace tessera::puzzle
