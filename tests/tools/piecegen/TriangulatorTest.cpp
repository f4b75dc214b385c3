/*
 * Checks that polygons are cut into counter-clockwise triangles that add up to the whole, and that
 * input which cannot be cut throws. Areas are kept doubled throughout, matching
 * PieceOutline::SignedArea2.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/piecegen/PieceOutline.h"
#include "tools/piecegen/Triangulator.h"

namespace tessera::tools {
namespace {

// Twice the signed area, positive for a counter-clockwise triangle: (0,0), (1,0), (0,1) gives 1.
double Area2(const std::vector<glm::dvec2>& polygon, const std::array<int, 3>& t) {
    const auto a = polygon[static_cast<std::size_t>(t[0])];
    const auto b = polygon[static_cast<std::size_t>(t[1])];
    const auto c = polygon[static_cast<std::size_t>(t[2])];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(TriangulatorTest, CutsConcavePolygonsIntoTrianglesThatAddUpToIt) {
    const std::vector<std::vector<glm::dvec2>> polygons{
        {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},  // U shape
        {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},                  // L shape
        PieceOutline::Build(PiecePattern::FromCode("oiio")),
    };
    for (const auto& polygon : polygons) {
        const auto triangles = Triangulator::Triangulate(polygon);
        // A simple polygon with n corners splits into n - 2 triangles, so the U shape with 8
        // corners gives 6.
        EXPECT_EQ(triangles.size(), polygon.size() - 2);
        double sum = 0.0;
        for (const auto& t : triangles) {
            EXPECT_GT(Area2(polygon, t), 0.0);
            sum += Area2(polygon, t);
        }
        // With no negative triangle to cancel an overlap, an equal sum shows a full cover. The L
        // shape has area 7, so its sum is 14.
        EXPECT_NEAR(sum, PieceOutline::SignedArea2(polygon), 1e-9);
    }
}

TEST(TriangulatorTest, RefusesPolygonsItCannotCut) {
    // Too few points, then no area, then negative area.
    EXPECT_THROW(Triangulator::Triangulate({{0, 0}, {1, 0}}), std::runtime_error);
    EXPECT_THROW(Triangulator::Triangulate({{0, 0}, {1, 1}, {2, 2}}), std::runtime_error);  // a line
    EXPECT_THROW(Triangulator::Triangulate({{0, 0}, {0, 1}, {1, 1}, {1, 0}}),
                 std::runtime_error);  // clockwise
}

}  // namespace
}  // namespace tessera::tools
