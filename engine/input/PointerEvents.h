#pragma once
// Pointer events as the event system delivers them, and the handler interfaces components
// implement to receive them. A component that implements a handler receives the event when the
// raycast under the pointer hits its object (or, for drags, the object that took the drag).
// Positions are screen pixels, origin bottom-left.
#include <vector>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

class Camera;
class SceneObject;

struct PointerEventData {
    int PointerId = 0;
    Vector2 Position{0.0f};       // where the pointer is now
    Vector2 Delta{0.0f};          // movement since the last event
    Vector2 PressPosition{0.0f};  // where it went down
    SceneObject* PointerEnter = nullptr;
    SceneObject* PointerPress = nullptr;  // the object that received the down
    SceneObject* PointerDrag = nullptr;   // the object that received the begin-drag
    const Camera* PressEventCamera = nullptr;
    Vector3 WorldPosition{0.0f};  // of the hit that started this event, in world space
    bool Dragging = false;
    bool EligibleForClick = false;
    int ClickCount = 0;
    float ScrollDelta = 0.0f;  // mouse wheel, as a zoom gesture
    // A handler that consumed the event sets this; the event system stops handing it on.
    bool Used = false;
    void Use() { Used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Press and release on the same object, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The mouse wheel (a zoom gesture on the desktop).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

struct RaycastResult {
    SceneObject* Object = nullptr;
    const Camera* EventCamera = nullptr;
    float Distance = 0.0f;  // along the camera's view, nearer first within one raycaster
    int SortingOrder = 0;   // UI: later-drawn (topmost) is higher
    int Depth = 0;          // UI: depth in the canvas hierarchy draw order
    Vector3 WorldPosition{0.0f};
    // The element lets the event through to what lies behind it when it (and its parents) have no
    // handler for it. Without it, a hit element with no handler stops the event (it blocks).
    bool PassThrough = false;
};

// Finds what lies under a screen point. The UI canvas and the board camera each register one;
// raycasters with a higher Priority() are asked first (the UI before the board), and within one
// raycaster results come topmost first. The event system takes the first result whose object (or
// a parent) handles the event; it walks past a result without a handler only when that result is
// marked PassThrough. An element that should never take events is not reported at all.
class IRaycaster {
public:
    virtual ~IRaycaster() = default;
    virtual int Priority() const = 0;
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
};

}  // namespace tessera::engine
