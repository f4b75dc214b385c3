/*
 * Loads the piece presets and meshes that the build generated, and offers the geometry helpers
 * that tests need to examine them. A preset names its mesh, the mesh loader turns that name into
 * an OBJ path and plain arrays, and the boundary helper walks the outline of one flat face of the
 * result. Distances from a point to such an outline can then be measured in 2D. Problems with the
 * generated files are mostly recorded as test failures and answered with an empty result, so
 * callers have to cope with empty lists.
 */
#include "tests/tools/piecegen/GeneratedPieces.h"

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/runtime/Resources.h"

namespace tessera::tools::test {

namespace {
Connector ParseConnector(const nlohmann::json& value) {
    // The JSON may give a connector as a number or as a name. A number is cast directly, while a
    // name has to match one of the known connector names exactly or the function throws.
    if (value.is_number_integer()) {
        return static_cast<Connector>(value.get<int>());
    }
    const std::string name = value.get<std::string>();
    for (Connector c : AllConnectors) {
        if (ConnectorName(c) == name) {
            return c;
        }
    }
    throw std::runtime_error("not a connector: " + name);
}
}  // namespace

std::filesystem::path GeneratedResources() {
    return TESSERA_GENERATED_RESOURCES_DIR;
}

std::vector<ShippedPreset> LoadShippedPresets() {
    const auto text = engine::ReadFile(GeneratedResources() / "Balance" / "PuzzleItems.json");
    // The failure is recorded without ending the test, because ADD_FAILURE doesn't throw or
    // return. The empty list lets the caller go on.
    if (!text) {
        ADD_FAILURE() << "the build did not write Balance/PuzzleItems.json";
        return {};
    }
    std::vector<ShippedPreset> presets;
    for (const auto& item : nlohmann::json::parse(*text)) {
        // at() throws when a key is absent, so an incomplete preset can't slip through with
        // default values. The sides go in as up, left, down, right, the order in which the pattern
        // takes them.
        presets.push_back({item.at("Id").get<std::string>(), item.at("Mesh").get<std::string>(),
                           PiecePattern(ParseConnector(item.at("Up")), ParseConnector(item.at("Left")),
                                        ParseConnector(item.at("Down")), ParseConnector(item.at("Right"))),
                           item.at("Rotation").get<int>()});
    }
    return presets;
}

LoadedMesh LoadShippedMesh(const std::string& mesh) {
    const auto path = GeneratedResources() / "Meshes" / "Puzzle" / (mesh + ".obj");
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;  // the file itself must hold triangles only
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path.string(), config)) {
        ADD_FAILURE() << "can't read " << path << ": " << reader.Error();
        return {};
    }
    EXPECT_TRUE(reader.Warning().empty()) << path << ": " << reader.Warning();
    const auto& attrib = reader.GetAttrib();
    LoadedMesh loaded;
    // The reader gives flat arrays of numbers, three for a position or normal and two for a UV.
    // Their order is kept, so the indices in the faces stay valid for the new arrays.
    for (std::size_t i = 0; i + 2 < attrib.vertices.size(); i += 3) {
        loaded.Positions.push_back({attrib.vertices[i], attrib.vertices[i + 1], attrib.vertices[i + 2]});
    }
    for (std::size_t i = 0; i + 1 < attrib.texcoords.size(); i += 2) {
        loaded.Uvs.push_back({attrib.texcoords[i], attrib.texcoords[i + 1]});
    }
    for (std::size_t i = 0; i + 2 < attrib.normals.size(); i += 3) {
        loaded.Normals.push_back({attrib.normals[i], attrib.normals[i + 1], attrib.normals[i + 2]});
    }
    for (const auto& shape : reader.GetShapes()) {
        // The corner indices of a shape lie in one run across all its faces, so this position
        // carries on from face to face and must not restart for each triangle.
        std::size_t next = 0;
        for (const auto count : shape.mesh.num_face_vertices) {
            if (count != 3) {
                ADD_FAILURE() << path << " has a face with " << static_cast<int>(count) << " corners";
                return {};
            }
            std::array<LoadedMesh::Corner, 3> triangle{};
            for (std::size_t k = 0; k < 3; ++k) {
                const auto& index = shape.mesh.indices[next++];
                // Position, UV and normal have separate indices, so corners can share a position
                // while their normals differ, as at a sharp edge.
                triangle[k] = {index.vertex_index, index.texcoord_index, index.normal_index};
            }
            loaded.Triangles.push_back(triangle);
        }
    }
    return loaded;
}

std::vector<glm::dvec3> FaceBoundary(const LoadedMesh& mesh, glm::dvec3 normal) {
    // Directed edges of the face; an edge whose reverse is also in the face is inside it.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& triangle : mesh.Triangles) {
        // A triangle belongs to the face only when all three corner normals match the given
        // direction, so a triangle touching the face with just one or two such corners is left
        // out.
        const bool inFace = std::all_of(triangle.begin(), triangle.end(), [&](const LoadedMesh::Corner& c) {
            return glm::distance(mesh.Normals[static_cast<std::size_t>(c.Normal)], normal) < 1e-6;
        });
        if (!inFace) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            // Edges are keyed by position index and keep the triangle's winding. For triangles (0,
            // 1, 2) and (0, 2, 3) the diagonal appears as both 2-0 and 0-2 and drops out below,
            // which leaves the outline 0-1, 1-2, 2-3, 3-0. This needs neighbours to share position
            // indices and wind the same way.
            edges[{triangle[k].Position, triangle[(k + 1) % 3].Position}]++;
        }
    }
    std::map<int, int> nextOf;
    for (const auto& [edge, count] : edges) {
        if (!edges.contains({edge.second, edge.first})) {
            nextOf[edge.first] = edge.second;
        }
    }
    std::vector<glm::dvec3> loop;
    if (nextOf.empty()) {
        return loop;
    }
    const int start = nextOf.begin()->first;
    int at = start;
    do {
        loop.push_back(mesh.Positions[static_cast<std::size_t>(at)]);
        const auto found = nextOf.find(at);
        // The walk fails if a point has no next edge, or if it has taken more steps than there are
        // boundary edges. The second test ends a walk caught in a ring that never returns to the
        // start.
        if (found == nextOf.end() || loop.size() > nextOf.size()) {
            ADD_FAILURE() << "the face boundary is not one closed loop";
            return {};
        }
        at = found->second;
    } while (at != start);
    // A hole would have edges that the walk never reached, so the counts would differ: an outline
    // of 4 and a hole of 4 give 4 against 8. The loop that was found is still returned.
    EXPECT_EQ(loop.size(), nextOf.size()) << "the face has more than one boundary loop";
    return loop;
}

double DistanceToLoop(glm::dvec2 p, const std::vector<glm::dvec2>& loop) {
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::dvec2 a = loop[i];
        // The modulo joins the last point to the first, so the list need not repeat its starting
        // point.
        const glm::dvec2 b = loop[(i + 1) % loop.size()];
        const glm::dvec2 ab = b - a;
        // t is where p falls along the edge, held between the two ends. With a = (0, 0), b = (4,
        // 0) and p = (7, 4), t is 28 / 16 = 1.75, held to 1, so the distance is measured to b and
        // is 5. Neighbouring points must differ, as the edge's squared length is the divisor.
        const double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
        best = std::min(best, glm::distance(p, a + t * ab));
    }
    // An empty loop gives the largest double, as no edge has lowered it.
    return best;
}

}  // namespace tessera::tools::test
