/*
 * Converts between screen points and a rectangle's plane by casting a ray from the screen point
 * and intersecting it with that plane. The hit test builds on the local point, which builds on the
 * world point, so an empty result from the ray passes up through both.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    // Without a camera the ray starts at z = 0 and runs along +z, so x and y stay the pixel
    // coordinates.
    Vector3 origin(screenPoint, 0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (camera != nullptr) {
        origin = camera->ScreenToWorldPoint(Vector3(screenPoint, 0.0f));
        direction = camera->Rotation * Vector3(0.0f, 0.0f, 1.0f);
    }
    const Transform& transform = rect.GetTransform();
    const Vector3 normal = transform.Forward();
    const float facing = glm::dot(direction, normal);
    // Dividing by a value this close to zero would throw the point far away or give no number at
    // all.
    if (std::abs(facing) < 1e-6f) {
        return std::nullopt;
    }
    // For a plane at z = 10 facing +z and a ray from z = 0, this is 10 / 1 = 10. A negative
    // distance is accepted too, so a plane behind the origin still gives a point.
    const float distance = glm::dot(transform.Position() - origin, normal) / facing;
    return origin + direction * distance;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) {
        return std::nullopt;
    }
    // Dropping z loses nothing, as the point lies on the rectangle's plane.
    return Vector2(rect.GetTransform().InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    if (!local) {
        return false;
    }
    // Edges included on both sides, so a point on a shared edge belongs to both neighbours.
    const engine::Rect& r = rect.GetRect();
    return local->x >= r.X && local->x <= r.XMax() && local->y >= r.Y && local->y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    return camera != nullptr ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

}  // namespace tessera::engine
