#pragma once
// What the window shows, read back once for a test to look at.
//
// Every point here is a screen pixel as the cameras count it: origin at the bottom-left corner,
// x to the right, y up. Tests that think of a picture from its top ("20 rows from the top") write
// Height() - 1 - row.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Vector.h"

namespace tessera::engine {
class GlRenderDevice;
}

namespace tessera::tests {

class FramePixels {
public:
    using Rgba = std::array<int, 4>;  // 0..255 each
    using Rgb = std::array<int, 3>;

    static FramePixels Read(engine::GlRenderDevice& device);
    // RGBA8 pixels stored top row first, as pictures and PNG files keep them.
    FramePixels(int width, int height, std::vector<std::uint8_t> topRowFirst);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // The pixel at (x, y) from the bottom-left; a point outside the frame is an error.
    Rgba At(int x, int y) const;
    Rgb ColorAt(int x, int y) const;
    // The pixel a screen point falls in (floored), clamped to the frame: a point on the far edge
    // of a rectangle that ends at the frame's edge reads the last pixel.
    Rgba At(engine::Vector2 screen) const;

    // Whether two frames of the same size differ at this pixel (colour only).
    bool DiffersAt(const FramePixels& other, int x, int y) const;

    const std::vector<std::uint8_t>& TopRowFirst() const { return _pixels; }
    // Writes the frame as a PNG into the test output folder and returns its path.
    std::filesystem::path Save(const std::string& fileName) const;

private:
    const std::uint8_t* PixelAt(int x, int y) const;

    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace tessera::tests
