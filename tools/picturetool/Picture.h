#pragma once
// A decoded picture in memory: 8-bit RGBA, top row first, rows packed without padding.
#include <cstdint>
#include <vector>

namespace tessera::tools {

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

}  // namespace tessera::tools
