#pragma once
// Texture-coordinate offset and scale that show a picture in a frame.
#include "engine/runtime/Vector.h"

namespace tessera::content {

struct OffsetAndTilling {
    engine::Vector2 Offset{0.0f, 0.0f};
    engine::Vector2 Tilling{1.0f, 1.0f};
};

}  // namespace tessera::content
