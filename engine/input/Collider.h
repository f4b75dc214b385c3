#pragma once
// A shape on a scene object that pointer rays can hit (the board's pieces, for one). Active
// colliders list themselves so that a ColliderRaycaster can test them; each offers its bounds in
// world space for a cheap first test and an exact test of a ray in world space.
#include <optional>
#include <span>

#include "engine/input/Ray.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace tessera::engine {

class Collider : public Component {
public:
    ~Collider() override;

    // The box in world space that holds the shape.
    virtual Bounds WorldBounds() const = 0;
    // The distance along the ray (a multiple of its direction) to the nearest point of the shape
    // it meets, within maxDistance; nothing when it misses.
    virtual std::optional<float> Raycast(const Ray& ray, float maxDistance) const = 0;

    // Every collider whose component is active and enabled, in no particular order.
    static std::span<Collider* const> ActiveColliders();

protected:
    void Activated() override;
    void Deactivated() override;

private:
    void Unlist();
    std::size_t _listIndex = static_cast<std::size_t>(-1);
};

// Whether the ray meets the box within maxDistance (the slab test).
bool RayHitsBounds(const Ray& ray, const Bounds& bounds, float maxDistance);
// The distance to where the ray enters (or starts inside) the box, within maxDistance.
std::optional<float> RayBoundsDistance(const Ray& ray, const Bounds& bounds, float maxDistance);

}  // namespace tessera::engine
