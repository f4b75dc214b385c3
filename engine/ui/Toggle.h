#pragma once
// An on/off switch: a button whose click (the player's or Click()) flips IsOn. Its check mark (an object of
// the same template) is shown while it is on, and EventValueChanged reports every change.
#include "engine/runtime/Event.h"
#include "engine/ui/Button.h"

namespace tessera::engine {

class SceneObject;

class Toggle : public Button {
public:
    bool IsOn() const { return _isOn; }
    // Raises EventValueChanged when it changes.
    void SetIsOn(bool on);
    // Without the event (showing a stored setting).
    void SetIsOnWithoutNotify(bool on);

    Event<bool> EventValueChanged;

    static void DeclareFields(FieldList<Toggle>& fields);

protected:
    void Created() override;

private:
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool _isOn = false;
    SceneObject* _checkmark = nullptr;
};

}  // namespace tessera::engine
