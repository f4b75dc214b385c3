#pragma once
// Recycles scene objects made from templates. Views of lists are never destroyed: a freed object is
// deactivated and parked under a holder object of its template (named like the template, under one
// "SceneObjectPool" object), and the next request for that template takes the last one parked.
// The pool has no size limit and never destroys anything. Main thread only.
#include <unordered_map>
#include <vector>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/views/SceneObjectManager.h"
#include "engine/scene/SceneTemplate.h"

namespace tessera::engine {
class SceneObject;
class Transform;
}  // namespace tessera::engine

namespace tessera::core {

class SceneObjectPool {
    TESSERA_INJECT_MEMBERS(SceneObjectPool, void, _sceneObjectManager)

public:
    // Makes the "SceneObjectPool" object at the root of the current scene.
    SceneObjectPool();
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    // The object parked last for this template, moved under `parent` (null: the scene root) with
    // its local placement kept, or a new copy of the template; either way its active state is then
    // `visibility`.
    engine::SceneObject& Alloc(const engine::TemplateHandle& blueprint, engine::Transform* parent,
                               bool visibility);
    // Deactivates the object and parks it under the template's holder.
    void Free(engine::SceneObject& object, const engine::TemplateHandle& blueprint);

    engine::Transform& Root() const { return *_root; }
    // The holder of a template's parked objects; null before anything was freed under it.
    engine::Transform* HolderOf(const engine::SceneTemplate& blueprint) const;
    int ParkedCount(const engine::SceneTemplate& blueprint) const;

private:
    struct ObjectPool {
        std::vector<engine::SceneObject*> Objects;  // a stack: the back is the top
        engine::TemplateHandle SceneObject;         // keeps the template loaded while it has a pool
        engine::Transform* Root = nullptr;
    };

    static const engine::SceneTemplate& Require(const engine::TemplateHandle& blueprint, const char* method);

    Inject<SceneObjectManager> _sceneObjectManager;
    std::unordered_map<const engine::SceneTemplate*, ObjectPool> _pools;
    engine::Transform* _root;
};

}  // namespace tessera::core
