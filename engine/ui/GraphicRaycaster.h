#pragma once
// Finds the interface elements under a screen point for the event system: the graphics of its
// canvas that are raycast targets, topmost (drawn last) first, and only where no rectangle mask
// above them clips the point away. Graphics with RaycastTarget off, and subtrees under a canvas
// group that does not block raycasts, let the pointer through to what lies behind. Sits on the
// canvas's object; the event system finds the active ones through Active().
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class Canvas;

class GraphicRaycaster : public Component, public IRaycaster {
public:
    // A scene that ends destroys its components without deactivating them: leave the list.
    ~GraphicRaycaster() override;

    // Interface raycasters are asked before the board's (which should stay below this).
    static constexpr int BasePriority = 1000;

    // Higher for canvases drawn on top.
    int Priority() const override;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    // Every active raycaster, in activation order, for the event system to ask.
    static const std::vector<GraphicRaycaster*>& Active();

    static void DeclareFields(FieldList<GraphicRaycaster>&) {}

protected:
    void Activated() override;
    void Deactivated() override;

private:
    Canvas* GetCanvas() const;
    struct Hit {
        SceneObject* Object;
        int Depth;
        Vector3 World;
    };
    std::vector<Hit> _hits;
};

}  // namespace tessera::engine
