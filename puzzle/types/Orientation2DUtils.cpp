/*
 * Answers side questions from two constant tables indexed by the enum's value, so the order of
 * their entries must follow the order of the enumerators. Both lookups call Check first, because
 * an unknown value would index past the table.
 */
#include "puzzle/types/Orientation2DUtils.h"

#include <array>
#include <string>

#include "engine/runtime/Errors.h"

namespace tessera::puzzle {

namespace {
constexpr std::array<engine::Vector2Int, 4> kShifts = {engine::Vector2Int{0, 1}, engine::Vector2Int{-1, 0},
                                                       engine::Vector2Int{0, -1}, engine::Vector2Int{1, 0}};
// Opposites lie two values apart: Left (1) gives Right (3), and the shifts of the two sides, (-1,
// 0) and (1, 0), cancel out.
constexpr std::array<Orientation2D, 4> kFlips = {Orientation2D::Down, Orientation2D::Right, Orientation2D::Up,
                                                 Orientation2D::Left};
}  // namespace

void Orientation2DUtils::Check(Orientation2D orientation, const char* parameterName) {
    const auto value = static_cast<std::int32_t>(orientation);
    if (value < 0 || value > 3) {
        throw engine::ArgumentOutOfRangeError(parameterName, std::to_string(value));
    }
}

engine::Vector2Int Orientation2DUtils::Shift(Orientation2D direction) {
    Check(direction, "direction");
    return kShifts[static_cast<std::size_t>(direction)];
}

Orientation2D Orientation2DUtils::Flip(Orientation2D orientation) {
    Check(orientation, "orientation");
    return kFlips[static_cast<std::size_t>(orientation)];
}

}  // namespace tessera::puzzle
