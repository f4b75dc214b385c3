/*
 * Loads each shipped mesh back and checks its geometry: closed and evenly wound, thin, textured by
 * position, with flat faces that tile their outlines. The parameterised suite runs once per mesh
 * named in PuzzleItems.json, a list read while tests are being registered, so the generated
 * resources must exist before the program starts. Separate tests turn the plain piece onto the
 * board to measure it, average the triangle count over the catalogue and hand the builder an
 * outline it must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/runtime/Resources.h"
#include "tests/tools/piecegen/GeneratedPieces.h"
#include "tools/piecegen/PieceMesh.h"
#include "tools/piecegen/PieceViewTurn.h"

namespace tessera::tools {
namespace {

using test::LoadedMesh;

// Shoelace sum in the x-z plane; y is ignored, so the loop must lie flat. The modulo joins the
// last point to the first, and the absolute value makes the result the same whichever way the loop
// runs. For the square (-1,-1), (1,-1), (1,1), (-1,1) each step adds 2, so the sum is 8 and the
// area 4.
double LoopArea(const std::vector<glm::dvec3>& loop) {
    double area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& a = loop[i];
        const auto& b = loop[(i + 1) % loop.size()];
        area += a.x * b.z - a.z * b.x;
    }
    return std::abs(area) / 2.0;
}

class ShippedMeshTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedMeshTest, IsAClosedConsistentlyWoundSolid) {
    const LoadedMesh mesh = test::LoadShippedMesh(GetParam());
    ASSERT_FALSE(mesh.Triangles.empty());
    // Counts uses of each directed edge, from one position index to the next. Keying by position
    // rather than by uv or normal lets two faces that meet at a hard edge, with different normals,
    // still share that edge.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& triangle : mesh.Triangles) {
        for (const auto& c : triangle) {
            // These range checks are fatal because the same indices subscript the vectors below.
            ASSERT_GE(c.Position, 0);
            ASSERT_LT(c.Position, static_cast<int>(mesh.Positions.size()));
            ASSERT_GE(c.Uv, 0);
            ASSERT_LT(c.Uv, static_cast<int>(mesh.Uvs.size()));
            ASSERT_GE(c.Normal, 0);
            ASSERT_LT(c.Normal, static_cast<int>(mesh.Normals.size()));
        }
        const glm::dvec3 p0 = mesh.Positions[static_cast<std::size_t>(triangle[0].Position)];
        const glm::dvec3 p1 = mesh.Positions[static_cast<std::size_t>(triangle[1].Position)];
        const glm::dvec3 p2 = mesh.Positions[static_cast<std::size_t>(triangle[2].Position)];
        // The cross product is twice the triangle's area in length. A zero one has no direction,
        // so it must be ruled out before it is normalized.
        const glm::dvec3 face = glm::cross(p1 - p0, p2 - p0);
        ASSERT_GT(glm::length(face), 1e-9) << "degenerate triangle";
        // The limit 0.3 is the cosine of about 72.5 degrees, so a smoothed normal may lean that
        // far from the flat triangle, but one pointing inwards fails.
        for (const auto& c : triangle) {
            // Winding and normals agree: the lit side is the outside.
            EXPECT_GT(glm::dot(glm::normalize(face), mesh.Normals[static_cast<std::size_t>(c.Normal)]), 0.3);
        }
        // Edges are entered in winding order: 0-1, 1-2, 2-0. A flipped triangle would run along a
        // shared edge in the same direction as its neighbour, giving that key a count of 2 and
        // leaving the reverse key absent.
        for (std::size_t k = 0; k < 3; ++k) {
            edges[{triangle[k].Position, triangle[(k + 1) % 3].Position}]++;
        }
    }
    // Closed and oriented: every edge is used once each way.
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " used " << count << " times";
        EXPECT_TRUE(edges.contains({edge.second, edge.first}))
            << "open edge " << edge.first << "-" << edge.second;
    }
    for (const auto& n : mesh.Normals) {
        EXPECT_NEAR(glm::length(n), 1.0, 1e-5);
    }
}

TEST_P(ShippedMeshTest, IsThinLeanAndTexturedByItsOwnPosition) {
    const LoadedMesh mesh = test::LoadShippedMesh(GetParam());
    ASSERT_FALSE(mesh.Positions.empty());
    // Gives iterators to the lowest and highest points by y, which can be dereferenced only
    // because the mesh was found not to be empty.
    const auto [low, high] = std::minmax_element(mesh.Positions.begin(), mesh.Positions.end(),
                                                 [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_LT(high->y - low->y, 0.08);
    // The extremes cancel when the slab reaches equally far above and below y = 0, as 0.03 and
    // -0.03 do.
    EXPECT_NEAR(high->y + low->y, 0.0, 1e-6) << "centred on the board plane";
    EXPECT_GE(mesh.Triangles.size(), 12u);
    EXPECT_LE(mesh.Triangles.size(), 340u);
    ASSERT_EQ(mesh.Uvs.size(), mesh.Positions.size());
    for (const auto& triangle : mesh.Triangles) {
        for (const auto& c : triangle) {
            const glm::dvec3 p = mesh.Positions[static_cast<std::size_t>(c.Position)];
            const glm::dvec2 uv = mesh.Uvs[static_cast<std::size_t>(c.Uv)];
            // The piece lies flat in x and z, so u must equal x and v must equal z. The corner's
            // own uv index is followed, so positions and uvs need not be stored in the same order.
            EXPECT_NEAR(uv.x, p.x, 1e-6);
            EXPECT_NEAR(uv.y, p.z, 1e-6);
        }
    }
}

TEST_P(ShippedMeshTest, TopAndBottomFacesCoverTheirOutlinesExactlyOnce) {
    const LoadedMesh mesh = test::LoadShippedMesh(GetParam());
    for (const glm::dvec3 normal : {glm::dvec3{0, 1, 0}, glm::dvec3{0, -1, 0}}) {
        double covered = 0.0;
        for (const auto& triangle : mesh.Triangles) {
            // Selects by the first corner's normal, while FaceBoundary asks for all three. A
            // triangle with mixed normals could therefore count towards the area without being
            // inside the boundary, and the comparison below would fail.
            if (glm::distance(mesh.Normals[static_cast<std::size_t>(triangle[0].Normal)], normal) > 1e-6) {
                continue;
            }
            const glm::dvec3 p0 = mesh.Positions[static_cast<std::size_t>(triangle[0].Position)];
            const glm::dvec3 p1 = mesh.Positions[static_cast<std::size_t>(triangle[1].Position)];
            const glm::dvec3 p2 = mesh.Positions[static_cast<std::size_t>(triangle[2].Position)];
            covered += glm::length(glm::cross(p1 - p0, p2 - p0)) / 2.0;
        }
        const auto boundary = test::FaceBoundary(mesh, normal);
        ASSERT_FALSE(boundary.empty());
        // Triangles that overlapped or left holes would not add up to the enclosed area.
        EXPECT_NEAR(covered, LoopArea(boundary), 1e-6) << "face with normal y " << normal.y;
    }
}

// Read before the tests run, so without reporting: a missing file shows as a failing mesh.
std::vector<std::string> ShippedMeshNames() {
    std::vector<std::string> names;
    const auto text = engine::ReadFile(test::GeneratedResources() / "Balance" / "PuzzleItems.json");
    if (!text) {
        // One name without a mesh behind it keeps the list from being empty: an empty list would
        // generate no mesh tests, and so nothing that could fail.
        return {"PuzzleItemsJsonMissing"};
    }
    for (const auto& item : nlohmann::json::parse(*text)) {
        names.push_back(item.at("Mesh").get<std::string>());
    }
    return names;
}

// Uses the mesh name as the test's suffix. GoogleTest accepts only letters, digits and underscores
// there and wants the names unique, so two presets must not list the same mesh.
std::string MeshNameOf(const ::testing::TestParamInfo<std::string>& shipped) {
    return shipped.param;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMeshTest, ::testing::ValuesIn(ShippedMeshNames()), MeshNameOf);

TEST(PieceMeshTest, NoConnectorPieceMeasuresOneCellOnTheBoard) {
    const LoadedMesh mesh = test::LoadShippedMesh("nnnn");
    ASSERT_FALSE(mesh.Positions.empty());
    // The bounds start inverted, so the first point replaces both of them in all three axes.
    glm::dvec3 low{1e9};
    glm::dvec3 high{-1e9};
    for (const auto& p : mesh.Positions) {
        // At rotation 0 a point (x, y, z) shows on the board as (x, z, -y), so the mesh's
        // thickness in y is measured in board z.
        const glm::dvec3 board = PieceViewTurn::ToBoard(0, p);
        low = glm::min(low, board);
        high = glm::max(high, board);
    }
    // The catalogue's cell size: 2 x 2 in board x and y, the thickness in board z.
    EXPECT_NEAR(high.x - low.x, 2.0, 1e-6);
    EXPECT_NEAR(high.y - low.y, 2.0, 1e-6);
    EXPECT_NEAR(high.z - low.z, PieceMesh::Depth, 1e-6);
    EXPECT_LT(high.z - low.z, 0.08);
}

TEST(PieceMeshTest, CatalogueAveragesALeanTriangleCount) {
    double triangles = 0.0;
    int shapes = 0;
    for (const auto& preset : test::LoadShippedPresets()) {
        const auto count = test::LoadShippedMesh(preset.Mesh).Triangles.size();
        // Weighs each mesh by the number of shapes it serves, as Rotation is the last usable
        // quarter turn counted from 0. A mesh of 200 triangles with Rotation 3 adds 800 triangles
        // and 4 shapes.
        triangles += static_cast<double>(count) * (preset.Rotation + 1);
        shapes += preset.Rotation + 1;
    }
    // Three connectors on four sides give 3 * 3 * 3 * 3 = 81 shapes. The check is fatal, so the
    // averages below cannot divide by zero.
    ASSERT_EQ(shapes, 81);
    EXPECT_GE(triangles / shapes, 150.0);
    EXPECT_LE(triangles / shapes, 300.0);
}

// The corners go up the left side first, which is clockwise with y upwards, so the signed area is
// negative. Build takes counter-clockwise outlines.
TEST(PieceMeshTest, RefusesAClockwiseOutline) {
    EXPECT_THROW(PieceMesh::Build({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}), std::invalid_argument);
}

}  // namespace
}  // namespace tessera::tools
