#pragma once
// Ear clipping for the simple polygons of piece faces. Of all ears it clips the best-shaped one
// (largest smallest angle), which avoids slivers; it refuses degenerate ears and fails loudly on a
// polygon it cannot cut rather than emit a face with holes or overlaps.
#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace tessera::tools {

class Triangulator {
public:
    // Triangles as index triples into polygon, each counter-clockwise like the polygon itself,
    // which must be simple and counter-clockwise. Throws std::runtime_error otherwise.
    static std::vector<std::array<int, 3>> Triangulate(const std::vector<glm::dvec2>& polygon);
};

}  // namespace tessera::tools
