#pragma once
// Makes scene objects from templates, by resource path or from a loaded template. A behaviour on
// its own scene object "SceneObjectManager", registered at start-up.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"

namespace tessera::engine {
class SceneObject;
class Transform;
}  // namespace tessera::engine

namespace tessera::core {

class SceneObjectManager : public engine::Component {
public:
    // Loads the template at `path` and copies it under `parent` (null: the scene root). No template
    // at the path is a MissingArgumentError naming the path; nothing is created then.
    engine::SceneObject& Instantiate(std::string_view path, engine::Transform* parent);
    // Copies the template under `parent`, keeping its local placement and its active state.
    engine::SceneObject& Instantiate(const engine::SceneTemplate& blueprint, engine::Transform* parent);
};

}  // namespace tessera::core
