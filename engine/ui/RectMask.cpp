/*
 * Turns the mask's rectangle into a pixel box by projecting its four world corners to the screen
 * and rounding the box around them.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

RectInt RectMask::ScreenRect(const Camera* camera) const {
    const RectTransform* rect = RectTransform::Of(Object());
    if (rect == nullptr) {
        return {};
    }
    // Starts inside out, so the first corner sets both ends.
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : rect->GetWorldCorners()) {
        const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, corner);
        min = glm::min(min, screen);
        max = glm::max(max, screen);
    }
    // Pixel centres inside the rectangle are drawn; rounding keeps adjacent masks seamless.
    const int x0 = static_cast<int>(std::lround(min.x));
    // Edges are rounded, not the size: 10.4 to 20.6 gives 10 to 21, width 11, and a neighbour
    // starting at 20.6 also starts at 21.
    const int y0 = static_cast<int>(std::lround(min.y));
    const int x1 = static_cast<int>(std::lround(max.x));
    const int y1 = static_cast<int>(std::lround(max.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace tessera::engine
