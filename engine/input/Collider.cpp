/*
 * Keeps the process-wide list of active colliders and holds the ray test against an axis-aligned
 * box. Each collider remembers its own place in the list, so listing and unlisting take constant
 * time, but unlisting changes the order. A span from ActiveColliders is good only until a collider
 * is next listed or unlisted.
 */
#include "engine/input/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessera::engine {

namespace {
constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

std::vector<Collider*>& Listed() {
    static std::vector<Collider*> colliders;
    return colliders;
}
}  // namespace

Collider::~Collider() {
    // Covers a collider destroyed while still listed; after Deactivated this does nothing.
    Unlist();
}

std::span<Collider* const> Collider::ActiveColliders() {
    return Listed();
}

void Collider::Activated() {
    if (_listIndex == kUnlisted) {
        _listIndex = Listed().size();
        Listed().push_back(this);
    }
}

void Collider::Deactivated() {
    Unlist();
}

void Collider::Unlist() {
    if (_listIndex == kUnlisted) {
        return;
    }
    auto& listed = Listed();
    // The last entry fills the gap: removing B from A, B, C, D gives A, D, C, and D's index
    // becomes 1.
    Collider* last = listed.back();
    listed[_listIndex] = last;
    last->_listIndex = _listIndex;
    listed.pop_back();
    // Must come after the write to last->_listIndex, since last may be this very collider.
    _listIndex = kUnlisted;
}

std::optional<float> RayBoundsDistance(const Ray& ray, const Bounds& bounds, float maxDistance) {
    // Starting at 0 makes a ray that begins inside the box report 0, and a box wholly behind the
    // origin miss.
    float enter = 0.0f;
    float exit = maxDistance;
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.Origin[axis];
        const float direction = ray.Direction[axis];
        // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
        // between them; this also avoids dividing by zero.
        if (std::abs(direction) < 1e-12f) {
            if (origin < min[axis] || origin > max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        // From origin -3 with direction 1, faces at -1 and 1 give 2 and 4. A negative direction
        // meets the far face first, hence the swap.
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        // The ray is inside the box only while it is between all three pairs of faces, so an empty
        // overlap is a miss.
        if (enter > exit) {
            return std::nullopt;
        }
    }
    return enter;
}

bool RayHitsBounds(const Ray& ray, const Bounds& bounds, float maxDistance) {
    return RayBoundsDistance(ray, bounds, maxDistance).has_value();
}

}  // namespace tessera::engine
