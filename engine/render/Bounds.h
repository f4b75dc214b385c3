#pragma once
// An axis-aligned box by centre and half extents: a mesh's bounds in its own space, used to cull
// draws against a camera's view box.
#include <cmath>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

struct Bounds {
    Vector3 Center{0.0f};
    Vector3 Extents{0.0f};

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    // The box that holds this box moved by an affine matrix (exact for the moved box's corners).
    Bounds Transformed(const Matrix4x4& m) const {
        const Vector3 center = Vector3(m * Vector4(Center, 1.0f));
        Vector3 extents{0.0f};
        for (int row = 0; row < 3; ++row) {
            extents[row] = std::abs(m[0][row]) * Extents.x + std::abs(m[1][row]) * Extents.y +
                           std::abs(m[2][row]) * Extents.z;
        }
        return {center, extents};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace tessera::engine
