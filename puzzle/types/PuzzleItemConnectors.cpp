/*
 * Reads, writes, turns, hashes and prints a piece's four connectors. Get and Set reject an unknown
 * side before their switch, so Set never returns with nothing stored.
 */
#include "puzzle/types/PuzzleItemConnectors.h"

#include "puzzle/types/Orientation2DUtils.h"
#include "puzzle/types/PuzzleConnectionUtils.h"

namespace tessera::puzzle {

PuzzleConnector PuzzleItemConnectors::Get(Orientation2D orientation) const {
    Orientation2DUtils::Check(orientation, "orientation");
    switch (orientation) {
        case Orientation2D::Up:
            return Up;
        case Orientation2D::Left:
            return Left;
        case Orientation2D::Down:
            return Down;
        case Orientation2D::Right:
            // Right leaves the switch for the final return, which gives the function a result on
            // every path; Check has already thrown for other values.
            break;
    }
    return Right;
}

void PuzzleItemConnectors::Set(Orientation2D orientation, PuzzleConnector value) {
    Orientation2DUtils::Check(orientation, "orientation");
    switch (orientation) {
        case Orientation2D::Up:
            Up = value;
            return;
        case Orientation2D::Left:
            Left = value;
            return;
        case Orientation2D::Down:
            Down = value;
            return;
        case Orientation2D::Right:
            Right = value;
            return;
    }
}

PuzzleItemConnectors PuzzleItemConnectors::Rotate() const {
    // The braces fill Up, Left, Down, Right in that order, so each side takes the connector of the
    // side before it: In, Out, None, In becomes In, In, Out, None.
    return {Right, Up, Left, Down};
}

std::int32_t PuzzleItemConnectors::GetHashCode() const {
    // Unsigned arithmetic wraps the way the stored hashes expect.
    auto v = [](PuzzleConnector c) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(c)); };
    // The order of the sides matters: Out, In, None, Out (1, 0, 2, 1) runs through 1, 397, 157611
    // and ends at 62571566.
    std::uint32_t hash = v(Up);
    hash = (hash * 397u) ^ v(Left);
    hash = (hash * 397u) ^ v(Down);
    hash = (hash * 397u) ^ v(Right);
    return static_cast<std::int32_t>(hash);
}

std::string PuzzleItemConnectors::ToString() const {
    using U = PuzzleConnectionUtils;
    return "Up: " + U::Name(Up) + ", Left: " + U::Name(Left) + ", Down: " + U::Name(Down) +
           ", Right: " + U::Name(Right);
}

}  // namespace tessera::puzzle
