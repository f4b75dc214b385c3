/*
 * Supplies a mesh and its world matrix for drawing, and tests the pointer by casting a ray into
 * the mesh's local space.
 */
#include "engine/ui/CanvasMeshRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

TESSERA_REGISTER_COMPONENT(CanvasMeshRenderer)

Mesh* CanvasMeshRenderer::CurrentMesh(Matrix4x4& world) {
    world = GetTransform().LocalToWorldMatrix();
    return _mesh;
}

bool CanvasMeshRenderer::HitTest(Vector2 screenPoint, const Camera* camera) const {
    if (_mesh == nullptr) {
        return false;
    }
    // The mesh's bounds in its own plane: good enough for a pointer over a piece in a list.
    const Bounds& bounds = _mesh->GetBounds();
    // Without a camera, screen pixels are taken as world units and the ray runs straight along z.
    Vector3 origin(screenPoint, 0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (camera != nullptr) {
        origin = camera->ScreenToWorldPoint(Vector3(screenPoint, 0.0f));
        direction = camera->Rotation * Vector3(0.0f, 0.0f, 1.0f);
    }
    const Transform& transform = GetTransform();
    const Vector3 localOrigin = transform.InverseTransformPoint(origin);
    const Vector3 localDirection = transform.InverseTransformVector(direction);
    // A ray almost parallel to the mesh's plane has no usable crossing, and the division below
    // would blow up.
    if (std::abs(localDirection.z) < 1e-6f) {
        return false;
    }
    // Moves along the ray to the depth of the bounds' centre: from z -500 with a direction z of 1
    // and a centre at 0, the factor is 500.
    const Vector3 hit = localOrigin + localDirection * ((bounds.Center.z - localOrigin.z) / localDirection.z);
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    return hit.x >= min.x && hit.x <= max.x && hit.y >= min.y && hit.y <= max.y;
}

}  // namespace tessera::engine
