/*
 * Gives tests a scene component that logs the pointer events delivered to it. The handlers go
 * through Write, which stores the event data in Last and then appends the object's name and the
 * event's name to the journal. Recorders given the same journal thus leave one list in the order
 * of the calls.
 */
#pragma once
// A component that writes every pointer event it receives into a shared journal ("Button.Click"),
// so tests can compare what reached which object, in order.
#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine::test {

class PointerRecorder : public Component,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IScrollHandler {
public:
    explicit PointerRecorder(std::vector<std::string>* journal, bool recordHover = false)
        : Journal(journal), RecordHover(recordHover) {}

    // Not owned, so it has to outlive the recorder's use. With null nothing is logged, but Last
    // and Dragged are still kept up.
    std::vector<std::string>* Journal;
    // While false, enter and exit are ignored entirely and do not change Last either.
    bool RecordHover;
    PointerEventData Last;
    Vector2 Dragged{0.0f};  // sum of the drag deltas

    void OnPointerEnter(PointerEventData& data) override {
        if (RecordHover) {
            Write("Enter", data);
        }
    }
    void OnPointerExit(PointerEventData& data) override {
        if (RecordHover) {
            Write("Exit", data);
        }
    }
    void OnPointerDown(PointerEventData& data) override { Write("Down", data); }
    void OnPointerUp(PointerEventData& data) override { Write("Up", data); }
    void OnPointerClick(PointerEventData& data) override { Write("Click", data); }
    void OnBeginDrag(PointerEventData& data) override { Write("BeginDrag", data); }
    void OnDrag(PointerEventData& data) override {
        // Only drag events add to the sum; the delta of a BeginDrag is not included.
        Dragged += data.Delta;
        Write("Drag", data);
    }
    void OnEndDrag(PointerEventData& data) override { Write("EndDrag", data); }
    void OnScroll(PointerEventData& data) override { Write("Scroll", data); }

private:
    void Write(const char* what, const PointerEventData& data) {
        Last = data;
        if (Journal != nullptr) {
            Journal->push_back(Object().Name + "." + what);
        }
    }
};

}  // namespace tessera::engine::test
