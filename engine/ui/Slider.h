#pragma once
// A slider from MinValue to MaxValue (0..1 by default): the fill grows from the start edge to
// the value and the handle sits at it. Pressing on the track jumps the value to the pointer;
// pressing on the handle and dragging moves it by the pointer's movement (it does not jump to
// the pointer's position under the handle). EventValueChanged reports every change.
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tessera::engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
TESSERA_DESCRIBE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    float Value() const { return _value; }
    // Clamped to the range; raises EventValueChanged when it changes.
    void SetValue(float value);
    // Without the event (restoring a saved setting).
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);

    RectTransform* FillRect() const { return _fillRect; }
    RectTransform* HandleRect() const { return _handleRect; }
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    Event<float> EventValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void DeclareFields(FieldList<Slider>& fields);

protected:
    void Created() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    // The area the handle travels over: the handle's parent, else the fill's, else the slider.
    RectTransform* TrackRect() const;
    void UpdateFromPointer(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;

    float _value = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    RectTransform* _fillRect = nullptr;
    RectTransform* _handleRect = nullptr;
    // Where in the handle the pointer took it, so that the handle does not jump.
    Vector2 _grabOffset{0.0f};
};

}  // namespace tessera::engine
