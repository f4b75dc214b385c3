/*
 * Tests rays against a box by taking the ray into the object's own space, where the box is aligned
 * to the axes.
 */
#include "engine/input/BoxCollider.h"

#include <glm/matrix.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/Transform.h"

namespace tessera::engine {

Bounds BoxCollider::WorldBounds() const {
    return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    // The distance and maxDistance pass between the two spaces unconverted, which relies on the
    // local direction keeping the length the matrix gives it.
    const Ray local = ray.Transformed(GetTransform().WorldToLocalMatrix());
    return RayBoundsDistance(local, LocalBounds(), maxDistance);
}

void BoxCollider::DeclareFields(FieldList<BoxCollider>& fields) {
    fields.Add("Center", &BoxCollider::Center).Add("Size", &BoxCollider::Size);
}

}  // namespace tessera::engine
