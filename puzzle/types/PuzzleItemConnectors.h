#pragma once
// The four connectors of one piece, Up, Left, Down, Right. A plain value: the key of the shape
// catalogue and the generator's working cell. Any combination may be stored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "puzzle/types/Orientation2D.h"
#include "puzzle/types/PuzzleConnector.h"

namespace tessera::puzzle {

struct PuzzleItemConnectors {
    PuzzleConnector Up = PuzzleConnector::In;
    PuzzleConnector Left = PuzzleConnector::In;
    PuzzleConnector Down = PuzzleConnector::In;
    PuzzleConnector Right = PuzzleConnector::In;

    // Side values outside 0-3 fail ("orientation").
    PuzzleConnector Get(Orientation2D orientation) const;
    void Set(Orientation2D orientation, PuzzleConnector value);

    // A quarter turn counter-clockwise: every connector moves one side on, Up -> Left -> Down -> Right -> Up.
    PuzzleItemConnectors Rotate() const;

    bool Equals(const PuzzleItemConnectors& other) const { return *this == other; }
    bool operator==(const PuzzleItemConnectors& other) const = default;

    // ((Up * 397 ^ Left) * 397 ^ Down) * 397 ^ Right, wrapping at 32 bits.
    std::int32_t GetHashCode() const;
    // "Up: In, Left: Out, Down: None, Right: In"
    std::string ToString() const;
};

}  // namespace tessera::puzzle

template <>
struct std::hash<tessera::puzzle::PuzzleItemConnectors> {
    std::size_t operator()(const tessera::puzzle::PuzzleItemConnectors& value) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
    }
};
