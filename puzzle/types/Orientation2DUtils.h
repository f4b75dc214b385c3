#pragma once
// Grid steps and opposites of the four sides. Grid y grows upwards: the cell above (x, y) is (x, y + 1).
#include "engine/runtime/Vector.h"
#include "puzzle/types/Orientation2D.h"

namespace tessera::puzzle {

class Orientation2DUtils {
public:
    // The step to the neighbour on that side. A value outside 0-3 fails ("direction").
    static engine::Vector2Int Shift(Orientation2D direction);
    // The opposite side. A value outside 0-3 fails ("orientation").
    static Orientation2D Flip(Orientation2D orientation);
    // Fails with an argument-out-of-range error naming the parameter unless the value is a side.
    static void Check(Orientation2D orientation, const char* parameterName);
};

}  // namespace tessera::puzzle
