/*
 * Hands out scene objects and takes them back for reuse, in one stack per template, keyed by the
 * template's address. Alloc and Free must therefore get the same loaded template for an object to
 * return to its own stack. Objects in use are not tracked; the caller holds them until Free.
 */
#include "core/views/SceneObjectPool.h"

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

SceneObjectPool::SceneObjectPool()
    : _root(&engine::Scene::Current().CreateObject("SceneObjectPool").GetTransform()) {}

const engine::SceneTemplate& SceneObjectPool::Require(const engine::TemplateHandle& blueprint,
                                                      const char* method) {
    if (!blueprint) {
        throw engine::MissingArgumentError(std::string("SceneObjectPool::") + method +
                                           "(): no template was given");
    }
    return *blueprint;
}

engine::SceneObject& SceneObjectPool::Alloc(const engine::TemplateHandle& blueprint,
                                            engine::Transform* parent, bool visibility) {
    const engine::SceneTemplate& source = Require(blueprint, "Alloc");
    // A template has no entry before its first Free, and its stack may be empty; both cases fall
    // through to a new copy. After freeing A and then B, the next two calls return B, then A.
    if (auto it = _pools.find(&source); it != _pools.end() && !it->second.Objects.empty()) {
        engine::SceneObject& object = *it->second.Objects.back();
        it->second.Objects.pop_back();
        object.GetTransform().SetParent(parent, false);
        object.SetActive(visibility);
        return object;
    }
    if (!_sceneObjectManager) {
        throw engine::MissingObjectError(
            "SceneObjectPool::Alloc(): the pool was not filled with a "
            "SceneObjectManager");
    }
    engine::SceneObject& object = _sceneObjectManager->Instantiate(source, parent);
    object.SetActive(visibility);
    return object;
}

void SceneObjectPool::Free(engine::SceneObject& object, const engine::TemplateHandle& blueprint) {
    const engine::SceneTemplate& source = Require(blueprint, "Free");
    auto it = _pools.find(&source);
    if (it == _pools.end()) {
        ObjectPool pool;
        pool.SceneObject = blueprint;
        // The holder goes into the scene of the pool's root, which need not be the current scene
        // by now.
        pool.Root = &_root->Object().GetScene().CreateObject(source.Root().Name, _root).GetTransform();
        it = _pools.emplace(&source, std::move(pool)).first;
    }
    // Free an object once per Alloc: nothing here detects a second Free, which would list it twice
    // and let two later callers share it.
    object.SetActive(false);
    object.GetTransform().SetParent(it->second.Root, false);
    it->second.Objects.push_back(&object);
}

engine::Transform* SceneObjectPool::HolderOf(const engine::SceneTemplate& blueprint) const {
    auto it = _pools.find(&blueprint);
    return it == _pools.end() ? nullptr : it->second.Root;
}

int SceneObjectPool::ParkedCount(const engine::SceneTemplate& blueprint) const {
    auto it = _pools.find(&blueprint);
    return it == _pools.end() ? 0 : static_cast<int>(it->second.Objects.size());
}

}  // namespace tessera::core
