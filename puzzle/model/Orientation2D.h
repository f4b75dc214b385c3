#pragma once
// A side of a grid cell. Code that visits every side takes them in ascending value order.
#include <cstdint>

namespace tessera::puzzle {

enum class Orientation2D : std::int32_t {
    Up = 0,
    Left = 1,
    Down = 2,
    Right = 3,
};

}  // namespace tessera::puzzle
