/*
 * Hashes a cell from its shape key and position.
 */
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::puzzle {

std::int32_t PuzzleStructItem::GetHashCode() const {
    const auto x = static_cast<std::uint32_t>(Position.x);
    const auto y = static_cast<std::uint32_t>(Position.y);
    // Cell (3, 2) gives 3 ^ 8 = 11. Different cells can collide: (4, 0) and (0, 1) both give 4.
    const std::uint32_t position = x ^ (y << 2);
    const std::uint32_t key = static_cast<std::uint32_t>(PuzzleKey.GetHashCode()) * 397u;
    return static_cast<std::int32_t>(key ^ position);
}

}  // namespace tessera::puzzle
