/*
 * Tracks hover, press and interactability and derives from them the one look a widget should show.
 * Each method that changes the state takes Visual() beforehand and hands it to Changed(), which
 * raises the event only if the look differs.
 */
#include "engine/ui/InteractionState.h"

namespace tessera::engine {

InteractionVisual InteractionState::Visual() const {
    // The order of the tests ranks the looks. Hover is still tracked while disabled, so a widget
    // enabled again under the pointer goes straight to Highlighted.
    if (!_interactable) {
        return InteractionVisual::Disabled;
    }
    if (_pressedBy) {
        return InteractionVisual::Pressed;
    }
    return _hovered ? InteractionVisual::Highlighted : InteractionVisual::Normal;
}

void InteractionState::Changed(InteractionVisual before) {
    if (Visual() != before) {
        EventVisualChanged.Invoke(Visual());
    }
}

void InteractionState::SetInteractable(bool interactable) {
    const InteractionVisual before = Visual();
    _interactable = interactable;
    if (!interactable) {
        _pressedBy.reset();
    }
    Changed(before);
}

void InteractionState::PointerEnter() {
    const InteractionVisual before = Visual();
    _hovered = true;
    Changed(before);
}

void InteractionState::PointerExit() {
    const InteractionVisual before = Visual();
    _hovered = false;
    Changed(before);
}

void InteractionState::PointerDown(int pointerId) {
    if (!_interactable || _pressedBy) {
        return;
    }
    const InteractionVisual before = Visual();
    _pressedBy = pointerId;
    Changed(before);
}

bool InteractionState::PointerUp(int pointerId, bool releasedOver) {
    // Only the pointer that began the press can end it: while pointer 1 holds it, a release of
    // pointer 2 returns false and changes nothing.
    if (!_pressedBy || *_pressedBy != pointerId) {
        return false;
    }
    const InteractionVisual before = Visual();
    _pressedBy.reset();
    Changed(before);
    return releasedOver && _interactable;
}

void InteractionState::CancelPress() {
    const InteractionVisual before = Visual();
    _pressedBy.reset();
    Changed(before);
}

}  // namespace tessera::engine
