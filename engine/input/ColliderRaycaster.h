#pragma once
// Finds the colliders a world camera sees under a screen point: the ray from the camera through
// the point (the camera is orthographic, so every ray runs along its view) is tested against the
// active colliders on the camera's layers, bounds first, and the hits come nearest first.
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/input/Ray.h"

namespace tessera::engine {

class Camera;
class Collider;

class ColliderRaycaster : public IRaycaster {
public:
    // The board's raycaster sits below the interface's (which uses positive priorities).
    explicit ColliderRaycaster(const Camera& camera, int priority = 0)
        : _camera(camera), _priority(priority) {}

    int Priority() const override { return _priority; }
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    const Camera& EventCamera() const { return _camera; }
    // From the near plane, along the view, in world units.
    Ray ScreenPointToRay(Vector2 screen) const;

private:
    struct Hit {
        Collider* Target;
        float Distance;
    };

    const Camera& _camera;
    int _priority;
    std::vector<Hit> _hits;
};

}  // namespace tessera::engine
