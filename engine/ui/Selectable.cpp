/*
 * Turns pointer events into a tint and a scale. The pointer handlers only feed _state; the handler
 * that Created adds to EventVisualChanged then calls ApplyVisual, which colours the target graphic
 * and passes on to ApplyPressedScale. The setters call ApplyVisual themselves, since new colours
 * or a new graphic do not change the state.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

const Color& ColorBlock::For(InteractionVisual visual) const {
    switch (visual) {
        case InteractionVisual::Highlighted:
            return HighlightedColor;
        case InteractionVisual::Pressed:
            return PressedColor;
        case InteractionVisual::Disabled:
            return DisabledColor;
        // Normal shares the return after the switch with values outside the enum, so every path
        // returns a colour.
        case InteractionVisual::Normal:
            break;
    }
    return NormalColor;
}

void ColorBlock::DeclareFields(FieldList<ColorBlock>& fields) {
    fields.Add("NormalColor", &ColorBlock::NormalColor)
        .Add("HighlightedColor", &ColorBlock::HighlightedColor)
        .Add("PressedColor", &ColorBlock::PressedColor)
        .Add("DisabledColor", &ColorBlock::DisabledColor);
}

void Selectable::DeclareFields(FieldList<Selectable>& fields) {
    fields.Add("Interactable", &Selectable::_interactableField)
        .Add("TargetGraphic", &Selectable::_targetGraphic)
        .Add("Colors", &Selectable::_colors)
        .Add("PressedScale", &Selectable::_pressedScale);
}

void Selectable::Created() {
    if (_targetGraphic == nullptr) {
        _targetGraphic = Object().GetComponent<Graphic>();
    }
    // Done before the handler is added, so this call cannot redraw through it; ApplyVisual below
    // shows the starting state once.
    _state.SetInteractable(_interactableField);
    _state.EventVisualChanged.Add([this](InteractionVisual) { ApplyVisual(); });
    ApplyVisual();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ApplyVisual();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyVisual();
}

void Selectable::SetPressedScale(float scale) {
    _pressedScale = scale;
    ApplyVisual();
}

void Selectable::ApplyVisual() {
    if (_targetGraphic != nullptr) {
        _targetGraphic->SetColor(_colors.For(_state.Visual()));
    }
    ApplyPressedScale();
}

void Selectable::ApplyPressedScale() {
    Transform& transform = GetTransform();
    const bool pressed = _state.Visual() == InteractionVisual::Pressed;
    // The stored scale also marks the shrink as applied, so repeated calls during one press do not
    // compound it: 0.9 applied twice would give 0.81.
    if (pressed && !_scaleBeforePress && _pressedScale != 1.0f) {
        _scaleBeforePress = transform.LocalScale();
        transform.SetLocalScale(*_scaleBeforePress * _pressedScale);
    } else if (!pressed && _scaleBeforePress) {
        // The condition tests the stored scale and not _pressedScale, so a press scale set to 1
        // during a press is still undone.
        transform.SetLocalScale(*_scaleBeforePress);
        _scaleBeforePress.reset();
    }
}

// False without a RectTransform, so such an object reports its releases as outside.
bool Selectable::PointerOver(const PointerEventData& eventData) const {
    const RectTransform* rect = RectTransform::Of(Object());
    return rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.Position,
                                                                                 eventData.PressEventCamera);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _state.PointerEnter();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _state.PointerExit();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    _state.PointerDown(eventData.PointerId);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    _state.PointerUp(eventData.PointerId, PointerOver(eventData));
}

}  // namespace tessera::engine
