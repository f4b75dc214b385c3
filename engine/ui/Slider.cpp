/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input goes through UpdateFromPointer, which turns a position on the track into a share from 0 to
 * 1, then through SetNormalizedValue and SetValue to Set, where the value is clamped, drawn and
 * reported. A press records _grabOffset, which the drags after it subtract, so OnPointerDown has
 * to come before OnDrag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

void Slider::DeclareFields(FieldList<Slider>& fields) {
    fields.Include<Selectable>()
        .Add("Value", &Slider::_value)
        .Add("MinValue", &Slider::_minValue)
        .Add("MaxValue", &Slider::_maxValue)
        .Add("Direction", &Slider::_direction)
        .Add("FillRect", &Slider::_fillRect)
        .Add("HandleRect", &Slider::_handleRect);
}

void Slider::Created() {
    Selectable::Created();
    // Loaded fields bypass Set, so the value is clamped here, without an event.
    _value = std::clamp(_value, _minValue, _maxValue);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range gives 0 instead of dividing by zero.
    return _maxValue > _minValue ? (_value - _minValue) / (_maxValue - _minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + std::clamp(value, 0.0f, 1.0f) * (_maxValue - _minValue));
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float clamped = std::clamp(value, _minValue, _maxValue);
    // Compared after clamping, so pushing further past an end raises no event: with a range of 0
    // to 1 and a value of 1, setting 3 changes nothing.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Drawn before the event, so handlers find the fill and handle already in place.
    UpdateVisuals();
    if (notify) {
        EventValueChanged.Invoke(_value);
    }
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
    _maxValue = std::max(minValue, maxValue);
    Set(_value, true);
    // Set returns early when the value still fits, yet its share of the range may differ: 5 moves
    // from 0.5 to 0.25 when 0..10 becomes 0..20.
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

int Slider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float t = NormalizedValue();
    if (_fillRect != nullptr) {
        Vector2 min = _fillRect->AnchorMin();
        Vector2 max = _fillRect->AnchorMax();
        // The fill stays attached to its start edge. At t = 0.25 it spans 0 to 0.25, or 0.75 to 1
        // when reversed; anchors on the other axis are kept.
        min[axis] = Reversed() ? 1.0f - t : 0.0f;
        max[axis] = Reversed() ? 1.0f : t;
        _fillRect->SetAnchors(min, max);
    }
    if (_handleRect != nullptr) {
        Vector2 min = _handleRect->AnchorMin();
        Vector2 max = _handleRect->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1.0f - t : t;
        _handleRect->SetAnchors(min, max);
    }
}

RectTransform* Slider::TrackRect() const {
    for (const RectTransform* part : {_handleRect, _fillRect}) {
        if (part != nullptr) {
            // A part whose parent is missing or has no RectTransform is passed over for the next
            // candidate.
            if (const Transform* parent = part->GetTransform().Parent()) {
                if (RectTransform* track = RectTransform::Of(parent->Object())) {
                    return track;
                }
            }
        }
    }
    return RectTransform::Of(Object());
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!Interactable()) {
        return;
    }
    // Cleared first, so a tap on the track is not shifted by an earlier grab of the handle.
    _grabOffset = Vector2(0.0f);
    if (_handleRect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(
                                      *_handleRect, eventData.Position, eventData.PressEventCamera)) {
        // Taken by the handle: keep the pointer where it is on the handle.
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *_handleRect, eventData.Position, eventData.PressEventCamera)) {
            // Measured from the handle's centre: with a rectangle starting at -10 and 20 wide, a
            // press at 4 gives an offset of 4.
            _grabOffset = *local - _handleRect->GetRect().Position() - _handleRect->GetRect().Size() * 0.5f;
        }
        eventData.Use();
        return;
    }
    // A tap on the track jumps the value there.
    UpdateFromPointer(eventData);
    eventData.Use();
}

void Slider::OnBeginDrag(PointerEventData& eventData) {
    if (Interactable()) {
        eventData.Use();
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (Interactable()) {
        UpdateFromPointer(eventData);
        eventData.Use();
    }
}

void Slider::OnEndDrag(PointerEventData& eventData) {
    if (Interactable()) {
        eventData.Use();
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* track = TrackRect();
    if (track == nullptr) {
        return;
    }
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.Position,
                                                                                eventData.PressEventCamera);
    if (!local) {
        return;
    }
    const int axis = Axis();
    const engine::Rect& rect = track->GetRect();
    const float length = rect.Size()[axis];
    if (length <= 0.0f) {
        return;
    }
    // On a track starting at -100 and 200 long, a pointer at 60 with an offset of 10 gives (60 -
    // 10 + 100) / 200 = 0.75, or 0.25 once reversed.
    const float along = ((*local)[axis] - _grabOffset[axis] - rect.Position()[axis]) / length;
    const float t = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace tessera::engine
