#pragma once
// The outline of a piece in its cell plane: x to the right, y up, the cell a 2 x 2 square around
// the origin, as the board shows the piece at rotation 0. Sides with a connector carry a classic
// tab or blank made of cubic Bezier curves: a neck narrower than the round head, reaching
// TabHeight beyond (or into) the cell. A blank is the tab mirrored in the side's line, and every
// profile is symmetric along its side, so the tab of one piece and the blank of its neighbour are
// the same points: they fit with no gap and no overlap.
#include <glm/vec2.hpp>
#include <vector>

#include "tools/piecegen/PiecePattern.h"

namespace tessera::tools {

class PieceOutline {
public:
    static constexpr double CellHalfSize = 1.0;  // cells are 2 x 2 units
    static constexpr double TabHeight = 0.5;     // a quarter of a cell

    // The closed outline, counter-clockwise, without repeating the first point. It starts at the
    // lower left corner and runs Down, Right, Up, Left.
    static std::vector<glm::dvec2> Build(const PiecePattern& pattern);

    // A tab's profile on a side from s = -1 to s = +1 (along the side, cell units) with h the
    // height outwards; excludes the two corners at s = -1 and s = +1.
    static std::vector<glm::dvec2> TabProfile();

    // The polygon moved inwards by width along its vertex normals (a counter-clockwise polygon);
    // used for the top face inside the bevel.
    static std::vector<glm::dvec2> Inset(const std::vector<glm::dvec2>& polygon, double width);

    // Twice the signed area: positive for counter-clockwise.
    static double SignedArea2(const std::vector<glm::dvec2>& polygon);
};

}  // namespace tessera::tools
