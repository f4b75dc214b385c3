#pragma once
// Settings for a whole subtree of the interface: BlocksRaycasts off lets the pointer pass
// through everything under it to what lies behind (a piece being dragged over the panel, a
// decorative overlay).
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    bool BlocksRaycasts = true;

    // False when a canvas group at or above the object lets the pointer through.
    static bool ObjectBlocksRaycasts(const SceneObject& object);

    static void DeclareFields(FieldList<CanvasGroup>& fields);
};

}  // namespace tessera::engine
