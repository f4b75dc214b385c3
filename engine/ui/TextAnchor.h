#pragma once
// Where content sits inside a rectangle: the children of a layout group, the lines of a text.
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

TESSERA_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                      LowerLeft, LowerCenter, LowerRight)

// The share of the free space that goes before the content: x from the left (0, 0.5, 1), y from
// the top (0 for upper, 0.5 for middle, 1 for lower).
inline Vector2 AnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace tessera::engine
