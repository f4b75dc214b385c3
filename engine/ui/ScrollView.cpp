/*
 * Scrolls a content rectangle behind a viewport by changing its anchored position, from drags, the
 * wheel, code or its own momentum. CalculateOffset is the common edge rule: it measures how far
 * the content must move to cover the view again, and the drag, wheel and frame step each apply it
 * in their own way. The pointer events move the content directly, while Step, run once per
 * LateUpdate, measures the drag's speed and, after release, glides or springs back. Listeners hear
 * of a move through EventValueChanged.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

namespace {

// Past an edge the content follows the pointer less and less: at most one view size away.
float RubberDelta(float overStretching, float viewSize) {
    // A view without extent has nothing to stretch against, and the division below needs a
    // positive size.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The sign follows the overshoot. In a view of 400, an overshoot of 100 shows as about 48: 100
    // * 0.55 / 400 + 1 = 1.1375, and (1 - 1 / 1.1375) * 400 is roughly 48.4.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        // Landing exactly on the target also zeroes the velocity, which ends the motion. The
        // division relies on a positive deltaTime, which Step ensures.
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

}  // namespace

void ScrollView::DeclareFields(FieldList<ScrollView>& fields) {
    fields.Add("Content", &ScrollView::_content)
        .Add("Viewport", &ScrollView::_viewport)
        .Add("Horizontal", &ScrollView::Horizontal)
        .Add("Vertical", &ScrollView::Vertical)
        .Add("MovementType", &ScrollView::MovementType)
        .Add("Elasticity", &ScrollView::Elasticity)
        .Add("Inertia", &ScrollView::Inertia)
        .Add("DecelerationRate", &ScrollView::DecelerationRate)
        .Add("ScrollSensitivity", &ScrollView::ScrollSensitivity);
}

ScrollView* ScrollView::FindParent(const SceneObject& object) {
    return object.GetComponentInParent<ScrollView>();
}

void ScrollView::SetContent(RectTransform* content) {
    _content = content;
    // The old content's last position must not be compared with the new content's, or the jump
    // would count as drag speed.
    _hasPrevious = false;
    StopMovement();
}

RectTransform& ScrollView::Viewport() const {
    if (_viewport != nullptr) {
        return *_viewport;
    }
    RectTransform* own = RectTransform::Of(Object());
    if (own == nullptr) {
        // A view needs a rectangle to measure against: either an assigned viewport or one on its
        // own object.
        throw std::logic_error("ScrollView::Viewport(): \"" + Object().Name + "\" has no RectTransform");
    }
    return *own;
}

ScrollView::Bounds2 ScrollView::ViewBounds() const {
    const engine::Rect& rect = Viewport().GetRect();
    return {rect.Position(), rect.Position() + rect.Size()};
}

ScrollView::Bounds2 ScrollView::ContentBounds() const {
    const Transform& viewport = Viewport().GetTransform();
    Bounds2 bounds{Vector2(std::numeric_limits<float>::max()), Vector2(std::numeric_limits<float>::lowest())};
    // Corners go through world space into the viewport's space, so scale or rotation between the
    // two is included. Callers make sure that _content is set.
    for (const Vector3& corner : _content->GetWorldCorners()) {
        const Vector2 local(viewport.InverseTransformPoint(corner));
        bounds.Min = glm::min(bounds.Min, local);
        bounds.Max = glm::max(bounds.Max, local);
    }
    // Content smaller than the view counts as filling it, placed by its pivot: a short list
    // stays at its top instead of being dragged to the bottom edge.
    const Bounds2 view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = view.Size()[axis] - bounds.Size()[axis];
        if (excess > 0.0f) {
            const float pivot = _content->Pivot()[axis];
            // In a view 400 high, content 100 high with pivot y 1 has an excess of 300: the bottom
            // drops by 300 and the top stays where it is.
            bounds.Min[axis] -= excess * pivot;
            bounds.Max[axis] += excess * (1.0f - pivot);
        }
    }
    return bounds;
}

Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (_content == nullptr || MovementType == ScrollMovement::Unrestricted) {
        return offset;
    }
    const Bounds2 view = ViewBounds();
    Bounds2 content = ContentBounds();
    // Tests the position the content would have after the move, without moving it.
    content.Min += delta;
    content.Max += delta;
    if (Horizontal) {
        // ContentBounds is at least as large as the view, so a gap can open on only one side of an
        // axis at a time. With the view's left edge at 0 and the content's at 30, the offset is
        // -30.
        if (content.Min.x > view.Min.x) {
            offset.x = view.Min.x - content.Min.x;
        } else if (content.Max.x < view.Max.x) {
            offset.x = view.Max.x - content.Max.x;
        }
    }
    if (Vertical) {
        if (content.Max.y < view.Max.y) {
            offset.y = view.Max.y - content.Max.y;
        } else if (content.Min.y > view.Min.y) {
            offset.y = view.Min.y - content.Min.y;
        }
    }
    return offset;
}

std::optional<Vector2> ScrollView::LocalPointer(const PointerEventData& eventData) const {
    // Measured in the viewport's space, which stays still while the content moves under the
    // pointer.
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), eventData.Position,
                                                                    eventData.PressEventCamera);
}

void ScrollView::SetContentPosition(Vector2 position) {
    const Vector2 current = _content->AnchoredPosition();
    const Vector2 mask = AxisMask();
    // An axis with mask 0 keeps its current coordinate, whatever the caller asked for.
    const Vector2 next = position * mask + current * (Vector2(1.0f) - mask);
    // Listeners are told only of real moves. The position is set first, so NormalizedPosition
    // reports the new place.
    if (next != current) {
        _content->SetAnchoredPosition(next);
        EventValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollView::OnBeginDrag(PointerEventData& eventData) {
    if (_content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    const auto local = LocalPointer(eventData);
    if (!local) {
        return;
    }
    _dragging = true;
    // Only this pointer may move or end the drag; events from a second finger are ignored.
    _dragPointer = eventData.PointerId;
    _pointerStart = *local;
    _contentStart = _content->AnchoredPosition();
    // Catching gliding content stops it under the finger.
    _velocity = Vector2(0.0f);
    eventData.Use();
}

void ScrollView::OnDrag(PointerEventData& eventData) {
    if (!_dragging || _content == nullptr || eventData.PointerId != _dragPointer) {
        return;
    }
    const auto local = LocalPointer(eventData);
    if (!local) {
        return;
    }
    // Taken from the start of the drag rather than the last event, so the rubber resistance does
    // not add up from one event to the next.
    Vector2 position = _contentStart + (*local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // Puts the content back at the edge. Elastic movement then lets part of the overshoot through:
    // an offset of -100 in a view of 400 ends about 48 past the edge.
    position += offset;
    if (MovementType == ScrollMovement::Elastic) {
        const Bounds2 view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
            }
        }
    }
    SetContentPosition(position);
    eventData.Use();
}

void ScrollView::OnEndDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.PointerId != _dragPointer) {
        return;
    }
    // The velocity measured by Step is kept, and the glide starts from it.
    _dragging = false;
    eventData.Use();
}

void ScrollView::OnScroll(PointerEventData& eventData) {
    if (_content == nullptr) {
        return;
    }
    // The wheel scrolls the allowed axis (vertical first); content stays within its edges.
    Vector2 delta(0.0f);
    (Vertical ? delta.y : delta.x) = -eventData.ScrollDelta * ScrollSensitivity;
    Vector2 position = _content->AnchoredPosition() + delta;
    position += CalculateOffset(position - _content->AnchoredPosition());
    StopMovement();
    SetContentPosition(position);
    eventData.Use();
}

void ScrollView::LateUpdate() {
    // Unscaled time keeps scrolling independent of the game's time scale. Stepping first means a
    // further frame is requested only if motion remains.
    Step(Time::UnscaledDeltaTime());
    // Gliding or springing back, the content moves on by itself: the loop must not rest.
    if (IsMoving() && MainLoop::HasCurrent()) {
        MainLoop::Current().Pacer().RequestFrame();
    }
}

bool ScrollView::IsMoving() const {
    if (_content == nullptr || _dragging) {
        return false;  // a held drag moves only with the finger's events
    }
    // Content outside its edges counts as moving even at zero speed, since Step still has to bring
    // it back.
    return _velocity != Vector2(0.0f) || CalculateOffset(Vector2(0.0f)) != Vector2(0.0f);
}

void ScrollView::Deactivated() {
    // With the flag left set, a view hidden in mid-drag would come back neither gliding nor
    // springing, as Step does both only when no drag is held.
    _dragging = false;
    StopMovement();
}

void ScrollView::Step(float deltaTime) {
    if (_content == nullptr || deltaTime <= 0.0f) {
        return;
    }
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!_dragging && (offset != Vector2(0.0f) || _velocity != Vector2(0.0f))) {
        Vector2 position = _content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (AxisMask()[axis] == 0.0f) {
                _velocity[axis] = 0.0f;
                continue;
            }
            if (MovementType == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                // The spring takes over the glide's speed, so content that runs past an edge slows
                // down and returns without a jolt.
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, Elasticity, deltaTime);
                // Speeds below one unit per second are cut to zero, so that the motion ends and
                // IsMoving can turn false.
                _velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (Inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 500 falls to 50 in a second.
                _velocity[axis] *= std::pow(DecelerationRate, deltaTime);
                if (std::abs(_velocity[axis]) < 1.0f) {
                    _velocity[axis] = 0.0f;
                }
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (MovementType == ScrollMovement::Clamped) {
            // The glide may have carried the content past an edge within this frame, so the new
            // position is checked before it is applied.
            const Vector2 clamp = CalculateOffset(position - _content->AnchoredPosition());
            position += clamp;
            for (int axis = 0; axis < 2; ++axis) {
                if (clamp[axis] != 0.0f) {
                    _velocity[axis] = 0.0f;  // stopped at the edge
                }
            }
        }
        SetContentPosition(position);
    }
    if (_dragging && Inertia && _hasPrevious) {
        // The release speed: the drag's recent movement, smoothed over a few frames.
        const Vector2 moved = (_content->AnchoredPosition() - _previousPosition) / deltaTime;
        // Longer frames weigh more: at 1/60 s the new speed counts for about 17%, and from 0.1 s
        // on it replaces the old one. A finger that rests before release therefore lets the speed
        // fade.
        _velocity = glm::mix(_velocity, moved, std::min(1.0f, deltaTime * 10.0f));
    }
    // Recorded on idle frames too, so the first frame of a drag measures only that frame's
    // movement.
    _previousPosition = _content->AnchoredPosition();
    _hasPrevious = true;
}

Vector2 ScrollView::NormalizedPosition() const {
    if (_content == nullptr) {
        return Vector2(0.0f);
    }
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = content.Size()[axis] - view.Size()[axis];
        // Content that fits has no range to divide by, so the result is one end or the other.
        if (range <= 0.0f) {
            result[axis] = view.Min[axis] > content.Min[axis] ? 1.0f : 0.0f;
            continue;
        }
        // 0 shows the content's left or bottom end and 1 its right or top end. With the view from
        // -400 to 0 and content from -1000 to 0, this is 600 / 600 = 1, the top. Content pulled
        // past an edge gives values outside 0 to 1.
        result[axis] = (view.Min[axis] - content.Min[axis]) / range;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    if (_content == nullptr) {
        return;
    }
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    Vector2 anchored = _content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = content.Size()[axis] - view.Size()[axis];
        if (range <= 0.0f) {
            continue;
        }
        // The inverse of NormalizedPosition. With the view's minimum at -400 and a range of 600,
        // position 0.5 wants the content's minimum at -700; content now at -1000 moves up by 300.
        const float wantedMin = view.Min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * range;
        anchored[axis] += wantedMin - content.Min[axis];
    }
    StopMovement();
    // By code both axes may move, whichever the player can drag.
    if (anchored != _content->AnchoredPosition()) {
        _content->SetAnchoredPosition(anchored);
        EventValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    // The other axis is passed its current value, which is clamped to 0 to 1 on the way, so
    // content pulled past that edge returns to it.
    SetNormalizedPosition({NormalizedPosition().x, position});
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, NormalizedPosition().y});
}

}  // namespace tessera::engine
