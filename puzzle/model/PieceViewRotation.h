#pragma once
// How a piece of rotation r is turned on the board: Euler angles (r*90 - 90, -90, 90) degrees. The
// meshes are authored face-up in their x-z plane; at r = 0 this shows mesh (x, y, z) at board
// (x, z, -y), and each step of r turns the piece a quarter counter-clockwise in the board plane, the
// same way PuzzleItemConnectors::Rotate moves the connectors.
#include <cstdint>

#include "engine/runtime/Vector.h"

namespace tessera::puzzle {

class PieceViewRotation {
public:
    static engine::Vector3 EulerAngles(std::int32_t rotation);
    static engine::Quaternion Rotation(std::int32_t rotation);
    // The rotation as a matrix with exact 0 and +-1 entries (quarter turns only).
    static engine::Matrix4x4 Matrix(std::int32_t rotation);
};

}  // namespace tessera::puzzle
