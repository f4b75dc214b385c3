/*
 * Answers ray and bounds queries for an object that takes the shape of a triangle mesh. Both
 * queries start with Refresh, which rebuilds the mutable caches only when the transform's version,
 * the mesh or its bounds differ from last time. Raycast then drops rays that miss either box and
 * hands each remaining triangle to RayTriangleDistance. Vertices and indices are read from the
 * mesh on each cast and are not cached.
 */
#include "engine/input/MeshCollider.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tessera::engine {

void MeshCollider::SetSharedMesh(const Mesh* mesh) {
    _mesh = mesh;
    _cached = false;
}

void MeshCollider::Activated() {
    Collider::Activated();
    _renderer = GetComponent<MeshRenderer>();
}

const Mesh* MeshCollider::CurrentMesh() const {
    if (_mesh != nullptr) {
        return _mesh;
    }
    // The lookup repeats on each call until a renderer turns up, then the pointer is kept.
    if (_renderer == nullptr) {
        _renderer = GetComponent<MeshRenderer>();  // added after the collider
    }
    return _renderer != nullptr ? _renderer->GetMesh() : nullptr;
}

void MeshCollider::Refresh() const {
    const Transform& transform = GetTransform();
    const std::uint64_t version = transform.WorldVersion();
    const Mesh* mesh = CurrentMesh();
    const Bounds meshBounds = mesh != nullptr ? mesh->GetBounds() : Bounds{};
    // The bounds are compared as well as the pointer, because a mesh can change its box while
    // staying the same object.
    if (_cached && version == _worldVersion && mesh == _cachedMesh && meshBounds == _meshBounds) {
        return;
    }
    _cachedMesh = mesh;
    const Matrix4x4& world = transform.LocalToWorldMatrix();
    _worldBounds = meshBounds.Transformed(world);
    _worldToLocal = glm::inverse(world);
    _meshBounds = meshBounds;
    _worldVersion = version;
    _cached = true;
}

Bounds MeshCollider::WorldBounds() const {
    Refresh();
    return _worldBounds;
}

std::optional<float> MeshCollider::Raycast(const Ray& ray, float maxDistance) const {
    Refresh();
    const Mesh* mesh = _cachedMesh;
    if (mesh == nullptr || mesh->TriangleCount() == 0) {
        return std::nullopt;
    }
    if (!RayHitsBounds(ray, _worldBounds, maxDistance)) {
        return std::nullopt;
    }
    // The direction is not normalised again, so maxDistance and the result mean the same in both
    // spaces. On an object scaled by 2, a world distance of 10 is 5 local units along a direction
    // of length 0.5, still 10 multiples of it.
    const Ray local = ray.Transformed(_worldToLocal);
    if (!RayHitsBounds(local, _meshBounds, maxDistance)) {
        return std::nullopt;
    }
    const auto& positions = mesh->Positions();
    const auto& indices = mesh->Indices();
    std::optional<float> nearest;
    // Shrinks to each hit found, so a later triangle counts only if it is no farther away.
    float limit = maxDistance;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() ||
            indices[i + 2] >= positions.size()) {
            continue;  // a malformed mesh hits nowhere there rather than reading past its vertices
        }
        const auto hit = RayTriangleDistance(local, positions[indices[i]], positions[indices[i + 1]],
                                             positions[indices[i + 2]], limit);
        if (hit) {
            nearest = hit;
            limit = *hit;
        }
    }
    return nearest;
}

std::optional<float> RayTriangleDistance(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                         float maxDistance) {
    // Möller and Trumbore, without culling back faces: a flat piece may face either way.
    const Vector3 edge1 = b - a;
    const Vector3 edge2 = c - a;
    const Vector3 p = glm::cross(ray.Direction, edge2);
    const float determinant = glm::dot(edge1, p);
    // Relative to the sizes involved: a face seen edge-on (a piece's side wall, a face turned
    // away by rounding only) is no hit.
    const float scale =
        glm::dot(edge1, edge1) * glm::dot(edge2, edge2) * glm::dot(ray.Direction, ray.Direction);
    // Squaring ignores the sign, which differs between the two faces, and needs no square root. A
    // triangle with a zero-length edge gives 0 <= 0 and leaves here, before the division below.
    if (determinant * determinant <= 1e-10f * scale) {
        return std::nullopt;  // the ray runs along the triangle's plane
    }
    const float inverse = 1.0f / determinant;
    const Vector3 s = ray.Origin - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return std::nullopt;
    }
    const Vector3 q = glm::cross(s, edge1);
    const float v = glm::dot(ray.Direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return std::nullopt;
    }
    const float distance = glm::dot(edge2, q) * inverse;
    if (distance < 0.0f || distance > maxDistance) {
        return std::nullopt;
    }
    return distance;
}

}  // namespace tessera::engine
