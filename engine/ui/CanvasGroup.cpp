#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace tessera::engine {

bool CanvasGroup::ObjectBlocksRaycasts(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const CanvasGroup* group = t->Object().GetComponent<CanvasGroup>();
        if (group != nullptr && group->IsActiveAndEnabled() && !group->BlocksRaycasts) {
            return false;
        }
    }
    return true;
}

}  // namespace tessera::engine
