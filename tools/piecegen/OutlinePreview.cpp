/*
 * Draws a generated grid of pieces into an RGBA buffer and saves it as a PNG. Write picks one
 * connector per inner edge, derives each cell's pattern from its own and its neighbours' edges,
 * and looks that pattern up among the given shapes. The matching preset's outline is turned into
 * the board plane, shifted to the cell's place in both copies, converted to pixels, then filled
 * and stroked. Drawing shares one Canvas, which must be sized and filled before the first pixel is
 * put.
 */
#include "tools/piecegen/OutlinePreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "engine/render/Screenshot.h"
#include "tools/piecegen/PieceOutline.h"
#include "tools/piecegen/PieceViewTurn.h"

namespace tessera::tools {

namespace {
constexpr double PixelsPerUnit = 56.0;

struct Canvas {
    int Width;
    int Height;
    std::vector<std::uint8_t> Rgba;

    // Clips to the image, so Fill and Stroke can pass coordinates beyond its edges without
    // checking them.
    void Put(int x, int y, std::array<std::uint8_t, 3> colour) {
        if (x < 0 || y < 0 || x >= Width || y >= Height) {
            return;
        }
        const auto at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
        Rgba[at] = colour[0];
        Rgba[at + 1] = colour[1];
        Rgba[at + 2] = colour[2];
        Rgba[at + 3] = 255;
    }
};

// Board units to pixels: origin at the image's lower left plus a margin, y up.
glm::dvec2 ToPixels(const Canvas& canvas, glm::dvec2 p) {
    // Cell (0, 0) is centred on the origin, so 1.5 covers its half size of 1 plus a margin of 0.5:
    // its centre lands 84 pixels from the left and bottom edges.
    return {(p.x + 1.5) * PixelsPerUnit, canvas.Height - (p.y + 1.5) * PixelsPerUnit};
}

// Even-odd scanline fill, sampled at pixel centres; it works for concave outlines, where a row may
// cross the polygon more than twice.
void Fill(Canvas& canvas, const std::vector<glm::dvec2>& polygon, std::array<std::uint8_t, 3> colour) {
    for (int y = 0; y < canvas.Height; ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::dvec2 a = polygon[i];
            const glm::dvec2 b = polygon[(i + 1) % polygon.size()];
            // Testing <= at both ends counts a vertex shared by two edges consistently, and skips
            // horizontal edges, which would divide by zero below.
            if ((a.y <= sy) != (b.y <= sy)) {
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes the pixels whose centres lie within the span: crossings at 10.2 and 14.8 fill
            // x = 10 to 14.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5));
                 x <= static_cast<int>(std::floor(crossings[i + 1] - 0.5)); ++x) {
                canvas.Put(x, y, colour);
            }
        }
    }
}

void Stroke(Canvas& canvas, const std::vector<glm::dvec2>& polygon, std::array<std::uint8_t, 3> colour) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec2 a = polygon[i];
        const glm::dvec2 b = polygon[(i + 1) % polygon.size()];
        // Two samples per pixel of length leave no holes in the line; at least one step keeps the
        // division by steps valid for a zero-length edge.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) * 2.0)));
        for (int s = 0; s <= steps; ++s) {
            const glm::dvec2 p = a + (b - a) * (static_cast<double>(s) / steps);
            canvas.Put(static_cast<int>(p.x), static_cast<int>(p.y), colour);
        }
    }
}

// The returned reference points into shapes; a pattern without a shape throws instead of leaving a
// hole in the picture.
const PieceShape& ShapeFor(const std::vector<PieceShape>& shapes, const PiecePattern& pattern) {
    const auto found =
        std::find_if(shapes.begin(), shapes.end(), [&](const PieceShape& s) { return s.Pattern == pattern; });
    if (found == shapes.end()) {
        throw std::runtime_error("OutlinePreview: no shape for pattern " + pattern.Code());
    }
    return *found;
}
}  // namespace

void OutlinePreview::Write(const std::vector<PieceShape>& shapes, const std::filesystem::path& png,
                           int columns, int rows) {
    // A random cut with a fixed seed: each inner edge gets a tab on one side, a blank on the other.
    std::mt19937 random(8);
    // Each edge is stored once, with the cell below or to the left of it. Entries on the top row
    // and right column are drawn but not used.
    std::vector<Connector> upOfCell(static_cast<std::size_t>(columns * rows));
    std::vector<Connector> rightOfCell(static_cast<std::size_t>(columns * rows));
    for (auto& c : upOfCell) {
        c = random() % 2 == 0 ? Connector::In : Connector::Out;
    }
    for (auto& c : rightOfCell) {
        c = random() % 2 == 0 ? Connector::In : Connector::Out;
    }
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * columns + x); };
    const auto flip = [](Connector c) { return c == Connector::In ? Connector::Out : Connector::In; };

    // Cells are 2 wide, so 0.7 stays between them and a tab of 0.5 still clears its neighbour.
    constexpr double Spread = 2.7;  // cell spacing of the pulled-apart copy
    const double assembledWidth = columns * 2.0 + 1.0;
    Canvas canvas{static_cast<int>((assembledWidth + columns * Spread + 2.0) * PixelsPerUnit),
                  static_cast<int>((rows * Spread + 2.0) * PixelsPerUnit),
                  {}};
    canvas.Rgba.assign(static_cast<std::size_t>(canvas.Width) * static_cast<std::size_t>(canvas.Height) * 4,
                       255);

    static constexpr std::array<std::array<std::uint8_t, 3>, 4> Colours{
        {{{230, 170, 90}}, {{120, 180, 220}}, {{150, 210, 130}}, {{220, 130, 160}}}};
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            PiecePattern pattern;
            pattern.Set(Side::Up, y == rows - 1 ? Connector::None : upOfCell[at(x, y)]);
            // Row 0 is the bottom one. The connector is the opposite of what the cell below has on
            // its upper side, so In there gives Out here.
            pattern.Set(Side::Down, y == 0 ? Connector::None : flip(upOfCell[at(x, y - 1)]));
            pattern.Set(Side::Right, x == columns - 1 ? Connector::None : rightOfCell[at(x, y)]);
            pattern.Set(Side::Left, x == 0 ? Connector::None : flip(rightOfCell[at(x - 1, y)]));
            const PieceShape& shape = ShapeFor(shapes, pattern);
            // Built from the preset's pattern and the shape's rotation, not from pattern itself,
            // so a wrong pairing in shapes shows up as a misfit.
            const auto turned =
                PieceViewTurn::ToBoardPlane(shape.Rotation, PieceOutline::Build(shape.Preset->Pattern));
            // Even rows alternate colours 0 and 1, odd rows 3 and 2, so touching cells differ,
            // diagonals included.
            const auto colour = Colours[static_cast<std::size_t>((x + y) % 2 + (y % 2) * 2)];
            for (const auto& [origin, spacing] :
                 {std::pair{glm::dvec2{0.0, 0.0}, 2.0}, std::pair{glm::dvec2{assembledWidth, 0.0}, Spread}}) {
                std::vector<glm::dvec2> pixels;
                for (const auto& p : turned) {
                    pixels.push_back(ToPixels(canvas, origin + glm::dvec2{x * spacing, y * spacing} + p));
                }
                Fill(canvas, pixels, colour);
                Stroke(canvas, pixels, {40, 40, 40});
            }
        }
    }
    engine::Screenshot::SavePng(png, canvas.Width, canvas.Height, canvas.Rgba);
}

}  // namespace tessera::tools
