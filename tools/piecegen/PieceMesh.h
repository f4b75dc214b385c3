#pragma once
// A piece as a solid: the top face inside a small bevel, the bevel sloping down to the cut line,
// straight walls and a bottom face, with normals for lighting and texture coordinates.
//
// Axes (what the piece view expects): the face lies in the mesh's x-z plane and +y points at the
// camera. The view turns a piece of rotation r by Euler (r*90-90, -90, 90), which shows mesh
// (x, y, z) at board (x, z, -y) for r = 0, so a cell-plane point (x, y) of PieceOutline is mesh
// (x, height, y). The solid is centred on y = 0 and Depth thick.
//
// Texture coordinates: uv = mesh (x, z) in mesh units, centred on the cell (the cell spans -1..1,
// tabs reach -1.5..1.5), u growing to the board's right and v upwards at rotation 0; every vertex,
// bevel and walls included, gets the uv of its own x and z, so the picture runs on over the bevel.
// A shader maps a point to its cell's share of the picture by turning uv by "_Angle" (counter-
// clockwise), scaling by "_TexScale" (0.5) and adding 0.5, which gives 0..1 across the cell.
//
// Winding: each triangle's corners turn counter-clockwise about its outward normal in the
// right-handed reading of the coordinates (the cross product of its edges agrees with its
// normals). On the game's left-handed screen (x right, y up, z away) that shows clockwise.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessera::tools {

class PieceMesh {
public:
    static constexpr double Depth = 0.06;       // loose pieces lie 0.1 apart: they never touch
    static constexpr double BevelWidth = 0.05;  // how far the top face sits inside the cut line
    static constexpr double BevelDrop = 0.03;   // how far the bevel falls to meet the walls

    struct Corner {
        int Position = 0;
        int Uv = 0;
        int Normal = 0;
    };
    using Triangle = std::array<Corner, 3>;

    // outline: counter-clockwise, in the cell plane (PieceOutline::Build).
    static PieceMesh Build(const std::vector<glm::dvec2>& outline);

    const std::vector<glm::dvec3>& Positions() const { return _positions; }
    const std::vector<glm::dvec2>& Uvs() const { return _uvs; }
    const std::vector<glm::dvec3>& Normals() const { return _normals; }
    const std::vector<Triangle>& Triangles() const { return _triangles; }
    int TriangleCount() const { return static_cast<int>(_triangles.size()); }
    // Extent along y (towards the camera), bevel included.
    double MeasuredDepth() const;

    // Wavefront OBJ: v, vt, vn, then triangles "f v/vt/vn" with 1-based indices.
    void WriteObj(std::ostream& out, const std::string& name) const;

private:
    int AddNormal(glm::dvec3 normal);
    void AddTriangle(Triangle triangle, glm::dvec3 outwards);

    std::vector<glm::dvec3> _positions;
    std::vector<glm::dvec2> _uvs;
    std::vector<glm::dvec3> _normals;
    std::vector<Triangle> _triangles;
};

}  // namespace tessera::tools
