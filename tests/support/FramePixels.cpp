/*
 * Holds one copy of the window's pixels and answers questions about single points in it. Read
 * takes the size from the window and the bytes from the device, and the constructor refuses the
 * pair if they do not fit. Every lookup goes through PixelAt, which checks the range and turns the
 * bottom-left origin into the stored row order.
 */
#include "tests/support/FramePixels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/render/Screenshot.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/runtime/Window.h"
#include "tests/support/TestOutput.h"

namespace tessera::tests {

FramePixels FramePixels::Read(engine::GlRenderDevice& device) {
    const auto& window = device.Context().TargetWindow();
    return FramePixels(window.Width(), window.Height(), device.ReadPixels());
}

FramePixels::FramePixels(int width, int height, std::vector<std::uint8_t> topRowFirst)
    : _width(width), _height(height), _pixels(std::move(topRowFirst)) {
    // Negative sizes are refused before the product is trusted: cast to an unsigned type, -1 x -1
    // would wrap round to 1 and accept 4 bytes. A 0 x 0 frame without bytes passes, but any lookup
    // in it throws.
    if (_width < 0 || _height < 0 ||
        _pixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
        throw std::invalid_argument("FramePixels: " + std::to_string(_pixels.size()) + " bytes are not " +
                                    std::to_string(_width) + " x " + std::to_string(_height) + " RGBA pixels");
    }
}

const std::uint8_t* FramePixels::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::out_of_range("FramePixels: (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(_width) + " x " +
                                std::to_string(_height) + " frame");
    }
    // In a frame 4 wide and 3 high, (1, 0) lies in stored row 2 and starts at byte (2 * 4 + 1) * 4
    // = 36.
    const int row = _height - 1 - y;  // stored top row first
    return &_pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(_width) +
                     static_cast<std::size_t>(x)) *
                    4];
}

FramePixels::Rgba FramePixels::At(int x, int y) const {
    const std::uint8_t* p = PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

FramePixels::Rgb FramePixels::ColorAt(int x, int y) const {
    const std::uint8_t* p = PixelAt(x, y);
    return {p[0], p[1], p[2]};
}

FramePixels::Rgba FramePixels::At(engine::Vector2 screen) const {
    // Floored before the cast, which alone would round towards zero. In a frame 100 wide, 100.0
    // reads column 99 and -0.5 reads column 0. The inner max keeps the clamp's bounds in order for
    // an empty frame, where At then throws.
    const int x = std::clamp(static_cast<int>(std::floor(screen.x)), 0, std::max(0, _width - 1));
    const int y = std::clamp(static_cast<int>(std::floor(screen.y)), 0, std::max(0, _height - 1));
    return At(x, y);
}

bool FramePixels::DiffersAt(const FramePixels& other, int x, int y) const {
    // Alpha is left out, and a point outside either frame throws.
    return ColorAt(x, y) != other.ColorAt(x, y);
}

std::filesystem::path FramePixels::Save(const std::string& fileName) const {
    const std::filesystem::path path = TestOutputFile(fileName);
    engine::Screenshot::SavePng(path, _width, _height, _pixels);
    return path;
}

}  // namespace tessera::tests
