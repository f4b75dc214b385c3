#pragma once
// How the board's piece view turns a piece mesh of rotation r: Euler angles (r*90 - 90, -90, 90)
// degrees applied about z, then x, then y. At r = 0 this shows mesh (x, y, z) at board (x, z, -y):
// the mesh's x-z face plane becomes the board plane and +y faces the camera (which looks along +z).
// Each step of r turns the piece a quarter counter-clockwise on the board, the same way the
// catalogue turns connector patterns.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace tessera::tools {

class PieceViewTurn {
public:
    static glm::dmat3 Matrix(int rotation);
    static glm::dvec3 ToBoard(int rotation, glm::dvec3 meshPoint);
    // A cell-plane point of an outline (mesh (x, 0, y)) as the board shows it, board x and y.
    static glm::dvec2 ToBoardPlane(int rotation, glm::dvec2 cellPoint);
    static std::vector<glm::dvec2> ToBoardPlane(int rotation, const std::vector<glm::dvec2>& outline);
};

}  // namespace tessera::tools
