#pragma once
// A collider shaped like a mesh: a piece is hit exactly where its own outline (tabs included) lies,
// in whatever plane its object's rotation turns it into. The ray is moved into the mesh's own
// space and tested against its triangles, after a bounds test in world space and one in the
// mesh's space. Without a mesh of its own it uses the mesh its object's MeshRenderer draws, so a
// piece view that swaps its mesh moves its collider too. The mesh is not owned; it must outlive
// the collider or be replaced first.
#include <cstdint>
#include <optional>

#include "engine/input/Collider.h"

namespace tessera::engine {

class Mesh;
class MeshRenderer;

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(const Mesh* mesh) : _mesh(mesh) {}

    // The collider's own mesh (null: the renderer's).
    const Mesh* SharedMesh() const { return _mesh; }
    void SetSharedMesh(const Mesh* mesh);
    // What it collides with now.
    const Mesh* CurrentMesh() const;

    Bounds WorldBounds() const override;
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;

protected:
    void Activated() override;

private:
    // Brings the cached world bounds and inverse matrix up to date with the transform and mesh.
    void Refresh() const;

    const Mesh* _mesh = nullptr;
    mutable const MeshRenderer* _renderer = nullptr;
    mutable const Mesh* _cachedMesh = nullptr;
    mutable std::uint64_t _worldVersion = 0;
    mutable bool _cached = false;
    mutable Bounds _meshBounds;
    mutable Bounds _worldBounds;
    mutable Matrix4x4 _worldToLocal{1.0f};
};

// The distance along the ray to the triangle (both faces count), if it meets it within maxDistance.
std::optional<float> RayTriangleDistance(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                         float maxDistance);

}  // namespace tessera::engine
