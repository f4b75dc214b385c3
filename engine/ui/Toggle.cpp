/*
 * Keeps an on/off state in step with a check mark: clicks and both setters pass through Set, which
 * stores the value, updates the mark and, if asked, raises the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

void Toggle::DeclareFields(FieldList<Toggle>& fields) {
    fields.Include<Button>().Add("IsOn", &Toggle::_isOn).Add("Checkmark", &Toggle::_checkmark);
}

void Toggle::Created() {
    Button::Created();
    // First among the click's handlers, so the others already see the new state.
    EventClick.Add([this] { Set(!_isOn, true); });
    UpdateCheckmark();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) {
        // Setting the same value raises no event, even with notify on, but still refreshes the
        // mark.
        UpdateCheckmark();
        return;
    }
    _isOn = on;
    UpdateCheckmark();
    if (notify) {
        EventValueChanged.Invoke(_isOn);
    }
}

void Toggle::UpdateCheckmark() {
    if (_checkmark != nullptr) {
        _checkmark->SetActive(_isOn);
    }
}

}  // namespace tessera::engine
