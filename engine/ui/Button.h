#pragma once
// A button: raises EventClick when a press that began on it is released over it while it is
// interactable (the event system's click: no drag in between). Its look follows the shared
// interaction state (pressed, highlighted, disabled tints on its target graphic).
#include "engine/runtime/Event.h"
#include "engine/ui/Selectable.h"

namespace tessera::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> EventClick;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    // Raises the click as if the player had clicked (ignored while not interactable).
    void Click();

    static void DeclareFields(FieldList<Button>& fields);

private:
    bool _clickPending = false;
};

}  // namespace tessera::engine
