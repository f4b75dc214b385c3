/*
 * Turns pointer events into EventClick: a release stores the answer of the shared interaction
 * state, and the click event spends it once.
 */
#include "engine/ui/Button.h"

#include "engine/scene/FieldList.h"
namespace tessera::engine {

// Drops the result of an earlier release that no click followed, so it cannot count for this
// press.
void Button::OnPointerDown(PointerEventData& eventData) {
    _clickPending = false;
    Selectable::OnPointerDown(eventData);
}

void Button::OnPointerUp(PointerEventData& eventData) {
    _clickPending = _state.PointerUp(eventData.PointerId, PointerOver(eventData));
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // The release normally comes first; a click without it still needs this pointer's press.
    const bool fire =
        _clickPending || (_state.Pressed() && _state.PointerUp(eventData.PointerId, PointerOver(eventData)));
    // Spent even if the button is inactive, so it cannot fire later.
    _clickPending = false;
    if (fire && IsActiveAndEnabled()) {
        eventData.Use();
        EventClick.Invoke();
    }
}

void Button::Click() {
    if (Interactable() && IsActiveAndEnabled()) {
        EventClick.Invoke();
    }
}

void Button::DeclareFields(FieldList<Button>& fields) {
    fields.Include<Selectable>();
}

}  // namespace tessera::engine
