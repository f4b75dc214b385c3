#pragma once
// The services' template components (the sound player and the gallery voice). The game host and
// test fixtures register them before loading templates.
namespace tessera::engine {
class ComponentTypeRegistry;
}

namespace tessera::services {

void RegisterComponents(engine::ComponentTypeRegistry& types);

}  // namespace tessera::services
