#pragma once
// The framework's template components (localized text, interface sizing, mesh colours). The game
// host and test fixtures register them before loading templates.
namespace tessera::engine {
class ComponentTypeRegistry;
}

namespace tessera::core {

void RegisterComponents(engine::ComponentTypeRegistry& types);

}  // namespace tessera::core
