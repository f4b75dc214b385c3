#pragma once
// A collider shaped like a box in its object's own space (turned and scaled with the object).
#include <optional>

#include "engine/input/Collider.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : Center(center), Size(size) {}

    Vector3 Center{0.0f};
    Vector3 Size{1.0f};

    Bounds WorldBounds() const override;
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;

    static void DeclareFields(FieldList<BoxCollider>& fields);

private:
    Bounds LocalBounds() const { return {Center, Size * 0.5f}; }
};

}  // namespace tessera::engine
