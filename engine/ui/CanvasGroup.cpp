/*
 * Decides whether the pointer can hit an object by looking at the canvas groups from it up to the
 * root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

bool CanvasGroup::ObjectBlocksRaycasts(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const CanvasGroup* group = t->Object().GetComponent<CanvasGroup>();
        // One active group that lets the pointer through is enough; a blocking group nearer the
        // object cannot override it.
        if (group != nullptr && group->IsActiveAndEnabled() && !group->BlocksRaycasts) {
            return false;
        }
    }
    return true;
}

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& fields) {
    fields.Add("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
}

}  // namespace tessera::engine
