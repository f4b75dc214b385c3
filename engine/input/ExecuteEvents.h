#pragma once
// Delivering pointer events to the components that handle them. A handler is a component of the
// object that implements the handler interface and is active and enabled; an object may carry
// several, and all of them hear the event. The hierarchy forms bubble: the event goes to the
// nearest object, starting at the given one and going up through its parents, that has a handler.
// This is also how a drag handler hands one event on to an enclosing scroll view:
//   ExecuteEvents::ExecuteHierarchy<IDragHandler>(ExecuteEvents::Parent(Object()), eventData);
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine::ExecuteEvents {

inline void Invoke(IPointerEnterHandler& handler, PointerEventData& data) {
    handler.OnPointerEnter(data);
}
inline void Invoke(IPointerExitHandler& handler, PointerEventData& data) {
    handler.OnPointerExit(data);
}
inline void Invoke(IPointerDownHandler& handler, PointerEventData& data) {
    handler.OnPointerDown(data);
}
inline void Invoke(IPointerUpHandler& handler, PointerEventData& data) {
    handler.OnPointerUp(data);
}
inline void Invoke(IPointerClickHandler& handler, PointerEventData& data) {
    handler.OnPointerClick(data);
}
inline void Invoke(IBeginDragHandler& handler, PointerEventData& data) {
    handler.OnBeginDrag(data);
}
inline void Invoke(IDragHandler& handler, PointerEventData& data) {
    handler.OnDrag(data);
}
inline void Invoke(IEndDragHandler& handler, PointerEventData& data) {
    handler.OnEndDrag(data);
}
inline void Invoke(IScrollHandler& handler, PointerEventData& data) {
    handler.OnScroll(data);
}

// The object's parent, or null at the scene root.
inline SceneObject* Parent(const SceneObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return parent != nullptr ? &parent->Object() : nullptr;
}

// The first handler of that kind on the object itself (active object, enabled component), or null.
template <class Handler>
Handler* GetHandler(const SceneObject* object) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return nullptr;
    }
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(&component)) {
            return handler;
        }
    }
    return nullptr;
}

template <class Handler>
bool CanHandle(const SceneObject* object) {
    return GetHandler<Handler>(object) != nullptr;
}

// The nearest object from `object` up through its parents that has such a handler, or null.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* current = object; current != nullptr; current = Parent(*current)) {
        if (CanHandle<Handler>(current)) {
            return current;
        }
    }
    return nullptr;
}

// Calls the handlers of that kind on the object itself, in component order, until one of them
// marks the event used; false when the object has none.
template <class Handler>
bool Execute(SceneObject* object, PointerEventData& data) {
    if (GetHandler<Handler>(object) == nullptr) {
        return false;
    }
    // By index, re-reading the count: a handler may add components while it runs (components are
    // never removed, and adding one does not move the others).
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        if (component.IsActiveAndEnabled()) {
            if (auto* handler = dynamic_cast<Handler*>(&component)) {
                Invoke(*handler, data);
                if (data.Used) {
                    break;
                }
            }
        }
    }
    return true;
}

// Delivers to the nearest object from `start` up that handles it; that object, or null when
// nothing on the way handles it.
template <class Handler>
SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& data) {
    SceneObject* target = GetEventHandler<Handler>(start);
    if (target != nullptr) {
        Execute<Handler>(target, data);
    }
    return target;
}

}  // namespace tessera::engine::ExecuteEvents
