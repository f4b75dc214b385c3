#pragma once
// Screen points and interface rectangles: where a point seen through a camera lands on a
// rectangle's plane, and whether it lies inside the rectangle. Without a camera, screen pixels
// are taken as world units (a canvas drawn straight onto the screen).
#include <optional>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point in the rectangle's own space (origin at its pivot), or nothing when the view
    // ray runs parallel to the rectangle's plane.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* camera);
    // The point on the rectangle's plane in world space.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace tessera::engine
