#include "puzzle/model/PieceViewRotation.h"

#include <cmath>

#include "engine/scene/EulerAngles.h"

namespace tessera::puzzle {

engine::Vector3 PieceViewRotation::EulerAngles(std::int32_t rotation) {
    return {static_cast<float>(rotation) * 90.0f - 90.0f, -90.0f, 90.0f};
}

engine::Quaternion PieceViewRotation::Rotation(std::int32_t rotation) {
    return engine::QuaternionFromEuler(EulerAngles(rotation));
}

engine::Matrix4x4 PieceViewRotation::Matrix(std::int32_t rotation) {
    engine::Matrix4x4 matrix = glm::mat4_cast(Rotation(rotation));
    // Quarter turns give a signed permutation; rounding drops the float noise of the quaternion so
    // that a measured 2-unit cell stays exactly 2.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            matrix[column][row] = std::round(matrix[column][row]);
        }
    }
    return matrix;
}

}  // namespace tessera::puzzle
