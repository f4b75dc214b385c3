#pragma once
// One cell of a puzzle's structure: the shape of its piece and the cell. It is the identity of a piece.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/runtime/Vector.h"
#include "puzzle/types/PuzzleItemTypeKey.h"

namespace tessera::puzzle {

struct PuzzleStructItem {
    PuzzleItemTypeKey PuzzleKey;
    engine::Vector2Int Position{0, 0};  // x from the left, y from the bottom

    bool operator==(const PuzzleStructItem& other) const = default;
    bool Equals(const PuzzleStructItem& other) const { return *this == other; }

    // PuzzleKey's hash * 397 ^ the position's hash (x ^ (y << 2)), wrapping at 32 bits.
    std::int32_t GetHashCode() const;
};

}  // namespace tessera::puzzle

template <>
struct std::hash<tessera::puzzle::PuzzleStructItem> {
    std::size_t operator()(const tessera::puzzle::PuzzleStructItem& value) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
    }
};
