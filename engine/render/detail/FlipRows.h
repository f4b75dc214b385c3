#pragma once
// Image files and screenshots store the top row first; GL takes and gives the bottom row first.
// Turning the rows over converts either way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessera::engine::detail {

inline void FlipRows(std::span<std::uint8_t> rgba, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        const auto top = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
        const auto bottom =
            rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
    }
}

}  // namespace tessera::engine::detail
