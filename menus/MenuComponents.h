#pragma once
// The menus' template components. The game host and test fixtures register them before loading
// templates.
namespace tessera::engine {
class ComponentTypeRegistry;
}

namespace tessera::menus {

void RegisterComponents(engine::ComponentTypeRegistry& types);

}  // namespace tessera::menus
