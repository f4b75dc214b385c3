#pragma once
// Base of button-like widgets: drives the shared interaction state from pointer events and
// shows it by tinting its target graphic (normal, highlighted, pressed, disabled colours) and,
// when it has a press scale, by shrinking a little while pressed.
#include <optional>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/InteractionState.h"

namespace tessera::engine {

class Graphic;

struct ColorBlock {
    Color NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    const Color& For(InteractionVisual visual) const;
    static void DeclareFields(FieldList<ColorBlock>& fields);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool Interactable() const { return _state.Interactable(); }
    void SetInteractable(bool interactable) { _state.SetInteractable(interactable); }
    const InteractionState& State() const { return _state; }

    // The graphic tinted by the state (null: none).
    Graphic* TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    // The scale a press gives the widget, relative to its scale before the press (1: none).
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale);

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void DeclareFields(FieldList<Selectable>& fields);

protected:
    void Created() override;
    void ApplyVisual();
    void ApplyPressedScale();
    // Whether the pointer of a release is still over this widget.
    bool PointerOver(const PointerEventData& eventData) const;

    InteractionState _state;
    Graphic* _targetGraphic = nullptr;
    ColorBlock _colors;
    bool _interactableField = true;
    float _pressedScale = 1.0f;
    // The scale the widget had when the press began, given back at its end.
    std::optional<Vector3> _scaleBeforePress;
};

}  // namespace tessera::engine
