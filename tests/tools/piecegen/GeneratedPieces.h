#pragma once
// The piece presets and meshes as the build shipped them into the build tree's resources, read
// back the way the game reads them (the JSON design data, the OBJ files through tinyobjloader).
#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "tools/piecegen/PiecePattern.h"

namespace tessera::tools::test {

struct ShippedPreset {
    std::string Id;
    std::string Mesh;
    PiecePattern Pattern;
    int Rotation = 0;
};

struct LoadedMesh {
    std::vector<glm::dvec3> Positions;
    std::vector<glm::dvec2> Uvs;
    std::vector<glm::dvec3> Normals;
    struct Corner {
        int Position;
        int Uv;
        int Normal;
    };
    std::vector<std::array<Corner, 3>> Triangles;
};

std::filesystem::path GeneratedResources();
std::vector<ShippedPreset> LoadShippedPresets();
// Fails the calling test (and returns an empty mesh) if the file is missing or not triangles only.
LoadedMesh LoadShippedMesh(const std::string& mesh);

// The boundary of the triangles whose corners all have the given normal, as a closed loop of
// positions in mesh order (the bottom face gives the cut line, the top face the bevel's inner edge).
std::vector<glm::dvec3> FaceBoundary(const LoadedMesh& mesh, glm::dvec3 normal);

// Shortest distance from p to the closed polyline.
double DistanceToLoop(glm::dvec2 p, const std::vector<glm::dvec2>& loop);

}  // namespace tessera::tools::test
