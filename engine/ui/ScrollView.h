#pragma once
// A scroll view: content larger than its viewport, moved by dragging along the allowed axes.
// Released, the content keeps its speed and slows down (inertia); dragged or flung past an
// edge it stretches with growing resistance and springs back (elastic), or stops at the edge
// (clamped). The viewport's rectangle mask clips the content, meshes included.
// A child that takes drags itself (a panel slot) can hand any begin, drag or end event on to
// the scroll view by calling its handlers: OnBeginDrag, OnDrag, OnEndDrag.
#include "engine/input/PointerEvents.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };
TESSERA_DESCRIBE_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped)

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // The nearest scroll view at or above an object (where a child hands its drags).
    static ScrollView* FindParent(const SceneObject& object);

    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content);
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Horizontal = false;
    bool Vertical = true;
    ScrollMovement MovementType = ScrollMovement::Elastic;
    // Seconds the content takes to spring back from past an edge.
    float Elasticity = 0.1f;
    bool Inertia = true;
    // The share of its speed the content keeps after one second of gliding.
    float DecelerationRate = 0.135f;
    // Canvas units per wheel step.
    float ScrollSensitivity = 40.0f;

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool Dragging() const { return _dragging; }
    // Gliding on after a release or springing back from past an edge.
    bool IsMoving() const;

    // 0 at the left or bottom edge of the content, 1 at the right or top; scrolling by code.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);

    // Raised whenever the content moves, with the normalized position.
    Event<Vector2> EventValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Advances the glide and the spring-back by this many seconds (the after-frame hook does it
    // with the frame's real elapsed time).
    void Step(float deltaTime);

    static void DeclareFields(FieldList<ScrollView>& fields);

protected:
    void LateUpdate() override;
    void Deactivated() override;

private:
    struct Bounds2 {
        Vector2 Min;
        Vector2 Max;
        Vector2 Size() const { return Max - Min; }
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    // How far the content must move (after moving by delta) to meet the viewport's edges.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    std::optional<Vector2> LocalPointer(const PointerEventData& eventData) const;
    Vector2 AxisMask() const { return {Horizontal ? 1.0f : 0.0f, Vertical ? 1.0f : 0.0f}; }

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    bool _dragging = false;
    int _dragPointer = 0;
    Vector2 _pointerStart{0.0f};
    Vector2 _contentStart{0.0f};
    Vector2 _velocity{0.0f};
    Vector2 _previousPosition{0.0f};
    bool _hasPrevious = false;
};

}  // namespace tessera::engine
