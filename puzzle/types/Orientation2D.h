#pragma once
// A side of a grid cell. Code that visits every side takes them in ascending value order.
#include <cstdint>

#include "engine/runtime/EnumDescription.h"

namespace tessera::puzzle {

enum class Orientation2D : std::int32_t {
    Up = 0,
    Left = 1,
    Down = 2,
    Right = 3,
};
TESSERA_DESCRIBE_ENUM(Orientation2D, Up, Left, Down, Right)

}  // namespace tessera::puzzle
