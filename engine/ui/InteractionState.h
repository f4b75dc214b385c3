#pragma once
// The press and hover state every button-like widget shares, kept apart from how it looks: the
// pointer over it, pressed on it, and whether it takes input at all. A click is a press that
// began on the widget and is released over it while it is interactable; a drag that leaves the
// widget cancels the press. The widget reads Visual() to pick its look.
#include <optional>

#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {

enum class InteractionVisual { Normal, Highlighted, Pressed, Disabled };
TESSERA_DESCRIBE_ENUM(InteractionVisual, Normal, Highlighted, Pressed, Disabled)

class InteractionState {
public:
    bool Interactable() const { return _interactable; }
    // Switching off also drops a press in progress.
    void SetInteractable(bool interactable);

    bool Hovered() const { return _hovered; }
    bool Pressed() const { return _pressedBy.has_value(); }
    InteractionVisual Visual() const;

    void PointerEnter();
    void PointerExit();
    // Ignored while not interactable or while another pointer holds the press.
    void PointerDown(int pointerId);
    // True when this release completes a click (released over the widget, still interactable).
    bool PointerUp(int pointerId, bool releasedOver);
    // The pointer left while pressed and started a drag: no click at the release.
    void CancelPress();

    Event<InteractionVisual> EventVisualChanged;

private:
    void Changed(InteractionVisual before);

    bool _interactable = true;
    bool _hovered = false;
    std::optional<int> _pressedBy;
};

}  // namespace tessera::engine
