#pragma once
// A half-line: an origin and a direction (unit length from a camera; any length once moved into
// an object's own space, where distances along it keep their meaning as multiples of it).
#include "engine/runtime/Vector.h"

namespace tessera::engine {

struct Ray {
    Vector3 Origin{0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
    // The same ray in the space `m` maps into (distances along it are unchanged).
    Ray Transformed(const Matrix4x4& m) const {
        return {Vector3(m * Vector4(Origin, 1.0f)), Vector3(m * Vector4(Direction, 0.0f))};
    }
};

}  // namespace tessera::engine
