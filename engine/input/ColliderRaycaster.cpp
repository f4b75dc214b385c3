/*
 * Turns a pointer position into a world ray and reports the active colliders it meets, nearest
 * first. Raycast drops points outside the camera's pixels, then filters by layer, by bounds and by
 * the exact shape before it sorts. Its results are appended to the caller's list, which may
 * already hold those of other raycasters.
 */
#include "engine/input/ColliderRaycaster.h"

#include <algorithm>

#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

Ray ColliderRaycaster::ScreenPointToRay(Vector2 screen) const {
    const Vector3 origin = _camera.ScreenToWorldPoint({screen.x, screen.y, _camera.NearClipPlane});
    // The camera looks along its local +Z; a rotation keeps that vector's length at 1, so
    // distances along the ray are world units.
    return {origin, _camera.Rotation * Vector3(0.0f, 0.0f, 1.0f)};
}

void ColliderRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    if (!_camera.Enabled) {
        return;
    }
    const RectInt pixels = _camera.PixelRect();
    const Vector2 point = eventData.Position;
    // The upper edges are exclusive: with X 0 and XMax 800, 799.5 is inside and 800 is not, so
    // cameras side by side don't both claim a shared edge.
    if (point.x < static_cast<float>(pixels.X) || point.x >= static_cast<float>(pixels.XMax()) ||
        point.y < static_cast<float>(pixels.Y) || point.y >= static_cast<float>(pixels.YMax())) {
        return;
    }
    const Ray ray = ScreenPointToRay(point);
    // The ray starts on the near plane, so this length ends it on the far plane.
    const float range = _camera.FarClipPlane - _camera.NearClipPlane;
    _hits.clear();
    for (Collider* collider : Collider::ActiveColliders()) {
        if (!_camera.DrawsLayer(collider->Object().Layer())) {
            continue;
        }
        // The bounds first: most colliders are nowhere near the pointer.
        if (!RayHitsBounds(ray, collider->WorldBounds(), range)) {
            continue;
        }
        if (const auto distance = collider->Raycast(ray, range)) {
            _hits.push_back({collider, *distance});
        }
    }
    // Stable, so colliders at equal distance keep the order of the active list.
    std::stable_sort(_hits.begin(), _hits.end(),
                     [](const Hit& a, const Hit& b) { return a.Distance < b.Distance; });
    for (const Hit& hit : _hits) {
        RaycastResult result;
        result.Object = &hit.Target->Object();
        result.EventCamera = &_camera;
        // Measured from the camera rather than the near plane: a near plane at 0.5 and a hit at 2
        // give 2.5.
        result.Distance = _camera.NearClipPlane + hit.Distance;
        result.WorldPosition = ray.GetPoint(hit.Distance);
        results.push_back(result);
    }
}

}  // namespace tessera::engine
