/*
 * Tracks whether an object is active by its own switch and through its ancestors, and passes
 * changes on to its components. A change takes two steps: the flags of the whole subtree are
 * updated first, and only then are components told, so a hook sees settled flags wherever it
 * looks. Activation is delivered from parent to children, deactivation from children to parent.
 */
#include "engine/scene/SceneObject.h"

#include <stdexcept>

#include "engine/runtime/Errors.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace tessera::engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : Name(std::move(name)), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still look at its children.
    _transform._children.clear();
    _components.clear();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || _isSceneRoot) {
        return;
    }
    // Remembered because the switch alone does not decide: turning an object on under an inactive
    // parent leaves its hierarchy activity false, and nothing is delivered.
    const bool wasActive = _activeInHierarchy;
    _activeSelf = active;
    UpdateHierarchyFlags(ParentActiveInHierarchy());
    DeliverActivityChange(wasActive);
}

void SceneObject::DeliverActivityChange(bool wasActive) {
    if (wasActive == _activeInHierarchy) {
        return;
    }
    if (_activeInHierarchy) {
        DeliverActivated();
    } else {
        DeliverDeactivated();
    }
}

bool SceneObject::ParentActiveInHierarchy() const {
    return _transform._parent != nullptr && _transform._parent->_activeInHierarchy;
}

// Each child's own switch is left alone, so a child that was turned off stays off when its parent
// comes back.
void SceneObject::UpdateHierarchyFlags(bool parentActive) {
    _activeInHierarchy = parentActive && _activeSelf;
    for (auto& child : _transform._children) {
        child->UpdateHierarchyFlags(_activeInHierarchy);
    }
}

void SceneObject::DeliverActivated() {
    // Hooks may change the tree; indices are re-checked and activity is asked again at each step.
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        _components[i]->SyncActivation();
    }
    for (std::size_t i = 0; i < _transform._children.size() && _activeInHierarchy; ++i) {
        // A child that is switched off fails the activity test in its own loops at once, so its
        // subtree is passed over.
        _transform._children[i]->DeliverActivated();
    }
}

void SceneObject::DeliverDeactivated() {
    for (std::size_t i = _transform._children.size(); i-- > 0;) {
        // A hook may have removed entries. With three children the order is 2, 1, 0; if the first
        // call leaves only one child, index 1 is skipped and 0 still gets its turn.
        if (i < _transform._children.size()) {
            _transform._children[i]->DeliverDeactivated();
        }
    }
    for (std::size_t i = _components.size(); i-- > 0;) {
        if (i < _components.size()) {
            _components[i]->SyncActivation();
        }
    }
}

// Runs an object's own components before its children's. Sizes are read again at each step, so
// entries appended by a hook are reached as well.
void SceneObject::RunCreated() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->RunCreated();
    }
    for (std::size_t i = 0; i < _transform._children.size(); ++i) {
        _transform._children[i]->RunCreated();
    }
}

void SceneObject::SetLayer(int layer) {
    // Refused here because Layers::MaskOf turns such an index into 0, which matches no mask. An
    // index in range is accepted even if no name is registered for it.
    if (layer < 0 || layer >= Layers::Count) {
        throw ArgumentOutOfRangeError("layer", std::to_string(layer));
    }
    _layer = layer;
}

void SceneObject::SetLayer(std::string_view name) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {
        throw KeyNotFoundError("Unknown layer \"" + std::string(name) + "\"");
    }
    _layer = layer;
}

std::string SceneObject::LayerName() const {
    return Layers::LayerToName(_layer);
}

// Only takes ownership and sets the back pointer; running the created and activation hooks is left
// to the caller.
Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) {
        throw std::invalid_argument("SceneObject::AddComponent(): no component given");
    }
    if (component->_object != nullptr) {
        throw std::invalid_argument("SceneObject::AddComponent(): the component belongs to another object");
    }
    component->_object = this;
    _components.push_back(std::move(component));
    return *_components.back();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // The reference stays valid if a hook adds more components, since the vector moves the owning
    // pointers and not the components.
    Component& added = AttachComponent(std::move(component));
    // Created comes before activation, so a component is set up by the time it can join the live
    // list.
    added.RunCreated();
    added.SyncActivation();
    return added;
}

Component& SceneObject::GetComponentAt(int index) const {
    // Checked while still signed, as the cast below would turn -1 into a huge index.
    if (index < 0 || index >= ComponentCount()) {
        throw ArgumentOutOfRangeError("index", std::to_string(index));
    }
    return *_components[static_cast<std::size_t>(index)];
}

}  // namespace tessera::engine
