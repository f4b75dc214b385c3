#pragma once
// Base of the behaviours that sit on scene objects. Every hook is optional. Created runs once,
// when the component is added or its object is copied from a template (after the copy's fields
// are bound). The others run only while the component is enabled and its object is active in the
// hierarchy: Activated/Deactivated when that changes, FirstFrame once before the first per-frame
// or fixed-step call, Update every frame, LateUpdate after the frame's tweens, FixedUpdate every
// fixed step. Application notices (pause, quit, low memory) reach active components too.
#include <cstddef>
#include <string>

namespace tessera::engine {

class SceneObject;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Created, enabled and on an object active in the hierarchy: its hooks run.
    bool IsActiveAndEnabled() const { return _hookActive; }

    // Another component of the same object (SceneObject.h must be included to call it).
    template <class T, class Object = SceneObject>
    T* GetComponent() const {
        return static_cast<Object*>(_object)->template GetComponent<T>();
    }

    // The full class name ("tessera::engine::Foo"), for messages.
    std::string ClassName() const;

protected:
    virtual void Created() {}
    virtual void Activated() {}
    virtual void Deactivated() {}
    virtual void FirstFrame() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    // The application goes to the background (true) or comes back (false).
    virtual void ApplicationPause(bool /*paused*/) {}
    virtual void ApplicationQuit() {}
    virtual void LowMemory() {}
    // The object (or an ancestor) was moved to another parent.
    virtual void TransformParentChanged() {}
    // A child was added, removed or moved among its siblings.
    virtual void TransformChildrenChanged() {}

private:
    friend class SceneObject;
    friend class LiveComponents;
    friend class Transform;
    friend class Scene;
    friend class ComponentHooks;

    bool ShouldBeActive() const;
    // Delivers Activated or Deactivated if the component's state differs from what it should be.
    void SyncActivation();
    void RunCreated();

    SceneObject* _object = nullptr;
    bool _created = false;
    bool _enabled = true;
    bool _hookActive = false;
    bool _firstFrameDone = false;
    bool _firstFramePending = false;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t _liveIndex = kNotListed;
};

}  // namespace tessera::engine
