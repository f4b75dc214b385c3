/*
 * Passes both kinds of request on to SceneTemplate, which does the copying: a path is loaded
 * first, a loaded template copies itself. Nothing is remembered here.
 */
#include "core/views/SceneObjectManager.h"

#include "engine/scene/SceneObject.h"

namespace tessera::core {

engine::SceneObject& SceneObjectManager::Instantiate(std::string_view path, engine::Transform* parent) {
    return engine::SceneTemplate::Instantiate(path, parent);
}

engine::SceneObject& SceneObjectManager::Instantiate(const engine::SceneTemplate& blueprint,
                                                     engine::Transform* parent) {
    return blueprint.Instantiate(parent);
}

}  // namespace tessera::core
