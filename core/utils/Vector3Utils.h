#pragma once
// Component-wise helpers for the engine's float vectors, used for camera bounds and gallery scaling.
#include "engine/runtime/Vector.h"

namespace tessera::core {

class Vector3Utils {
public:
    // Each component held within [min, max] of its own axis. Where an axis has min above max,
    // max wins (the upper bound is applied last).
    static engine::Vector3 Clamp(engine::Vector3 value, engine::Vector3 min, engine::Vector3 max);
    static engine::Vector2 Clamp(engine::Vector2 value, engine::Vector2 min, engine::Vector2 max);

    static engine::Vector3 Abs(engine::Vector3 value);
    static engine::Vector2 Abs(engine::Vector2 value);
};

}  // namespace tessera::core
