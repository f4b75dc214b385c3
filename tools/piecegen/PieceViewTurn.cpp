/*
 * Computes the rotation matrix for a quarter-turn count and applies it to mesh points; both plane
 * forms end in ToBoard(), so single points and whole outlines turn alike.
 */
#include "tools/piecegen/PieceViewTurn.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace tessera::tools {

namespace {
glm::dmat3 About(double degrees, glm::dvec3 axis) {
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), glm::radians(degrees), axis));
}
}  // namespace

glm::dmat3 PieceViewTurn::Matrix(int rotation) {
    // z first, then x, then y: the rightmost factor acts first.
    return About(-90.0, {0.0, 1.0, 0.0}) * About(rotation * 90.0 - 90.0, {1.0, 0.0, 0.0}) *
           About(90.0, {0.0, 0.0, 1.0});
}

glm::dvec3 PieceViewTurn::ToBoard(int rotation, glm::dvec3 meshPoint) {
    return Matrix(rotation) * meshPoint;
}

glm::dvec2 PieceViewTurn::ToBoardPlane(int rotation, glm::dvec2 cellPoint) {
    // The cell point is lifted onto mesh y = 0, so the dropped board z carries nothing. At
    // rotation 1, cell (1, 0) lands on board (0, 1).
    const glm::dvec3 board = ToBoard(rotation, {cellPoint.x, 0.0, cellPoint.y});
    return {board.x, board.y};
}

std::vector<glm::dvec2> PieceViewTurn::ToBoardPlane(int rotation, const std::vector<glm::dvec2>& outline) {
    std::vector<glm::dvec2> turned;
    turned.reserve(outline.size());
    for (const auto& p : outline) {
        turned.push_back(ToBoardPlane(rotation, p));
    }
    return turned;
}

}  // namespace tessera::tools
