#pragma once
// An object of the scene: a name, an active flag, a layer, a transform and components. The object
// owns its components and, through its transform, its children. Objects are made by a Scene (or by
// copying a template) and live until the scene ends; others hold plain pointers to them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace tessera::engine {

class Scene;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string Name;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active; hooks run only while this holds.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activating delivers the activated hook to the subtree parents first; deactivating delivers
    // the deactivated hook children first.
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer);
    std::string LayerName() const;
    // An unregistered name is an error naming it.
    void SetLayer(std::string_view name);

    // Makes the component, runs its created hook, and its activated hook if the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::unique_ptr<Component>(std::move(component)));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                out.push_back(found);
            }
        }
    }

    // This object first, then its descendants depth first in sibling order. Inactive objects are
    // skipped (with their subtrees) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : _transform._children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const auto& child : _transform._children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        GetComponentsInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* object = this; object != nullptr && !object->_isSceneRoot;
             object = object->_transform._parent) {
            if (includeInactive || object->_activeInHierarchy) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component& GetComponentAt(int index) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class SceneTemplate;

    SceneObject(Scene& scene, std::string name);

    // Adds without running the created hook (template copies run it once the tree is bound).
    Component& AttachComponent(std::unique_ptr<Component> component);
    bool ParentActiveInHierarchy() const;
    void UpdateHierarchyFlags(bool parentActive);
    void DeliverActivated();
    void DeliverDeactivated();
    void DeliverActivityChange(bool wasActive);
    // Runs the created hook of every component of the subtree that has not had it, parents first.
    void RunCreated();

    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isSceneRoot = false;
    int _layer = 0;
};

}  // namespace tessera::engine
