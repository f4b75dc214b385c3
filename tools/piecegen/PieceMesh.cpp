#include "tools/piecegen/PieceMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <ostream>
#include <stdexcept>

#include "tools/piecegen/PieceOutline.h"
#include "tools/piecegen/Triangulator.h"

namespace tessera::tools {

namespace {
// Neighbouring wall normals closer than this are blended, so curves light smoothly; the square
// corners of the cell stay sharp.
const double SmoothCosine = std::cos(50.0 * 3.14159265358979323846 / 180.0);

glm::dvec3 MeshPoint(glm::dvec2 cellPoint, double height) {
    return {cellPoint.x, height, cellPoint.y};
}

// Outward horizontal normals of every edge i (from vertex i to i + 1) of a counter-clockwise polygon.
std::vector<glm::dvec2> EdgeNormals(const std::vector<glm::dvec2>& polygon) {
    std::vector<glm::dvec2> normals;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec2 d = glm::normalize(polygon[(i + 1) % polygon.size()] - polygon[i]);
        normals.push_back({d.y, -d.x});
    }
    return normals;
}

std::string Format(const char* pattern, double a, double b, double c = 0.0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}
}  // namespace

PieceMesh PieceMesh::Build(const std::vector<glm::dvec2>& outline) {
    const std::size_t n = outline.size();
    if (n < 3 || PieceOutline::SignedArea2(outline) <= 0.0) {
        throw std::invalid_argument("PieceMesh::Build(): the outline must be counter-clockwise");
    }
    const std::vector<glm::dvec2> inset = PieceOutline::Inset(outline, BevelWidth);
    const double top = Depth / 2.0;
    const double bevelFoot = top - BevelDrop;
    const double bottom = -Depth / 2.0;

    PieceMesh mesh;
    // Three rings of positions: the top face's edge, the cut line where the bevel meets the wall,
    // and the cut line at the bottom. Texture coordinates follow the positions one to one.
    const auto addRing = [&](const std::vector<glm::dvec2>& ring, double height) {
        for (const auto& p : ring) {
            mesh._positions.push_back(MeshPoint(p, height));
            mesh._uvs.push_back(p);
        }
    };
    addRing(inset, top);
    addRing(outline, bevelFoot);
    addRing(outline, bottom);
    const auto ringIndex = [n](int ring, std::size_t i) { return static_cast<int>(ring * n + i % n); };

    const int up = mesh.AddNormal({0.0, 1.0, 0.0});
    const int down = mesh.AddNormal({0.0, -1.0, 0.0});
    for (const auto& t : Triangulator::Triangulate(inset)) {
        Triangle triangle;
        for (std::size_t k = 0; k < 3; ++k) {
            const int i = ringIndex(0, static_cast<std::size_t>(t[k]));
            triangle[k] = {i, i, up};
        }
        mesh.AddTriangle(triangle, {0.0, 1.0, 0.0});
    }
    for (const auto& t : Triangulator::Triangulate(outline)) {
        Triangle triangle;
        for (std::size_t k = 0; k < 3; ++k) {
            const int i = ringIndex(2, static_cast<std::size_t>(t[k]));
            triangle[k] = {i, i, down};
        }
        mesh.AddTriangle(triangle, {0.0, -1.0, 0.0});
    }

    // Bevel and wall, one quad of each per outline edge; a corner's normal is blended with the
    // neighbouring edge's when the outline turns gently there.
    const std::vector<glm::dvec2> edgeNormals = EdgeNormals(outline);
    const auto cornerNormal = [&](std::size_t edge, std::size_t vertex) {
        const std::size_t other = vertex == edge ? (edge + n - 1) % n : (edge + 1) % n;
        const glm::dvec2 mine = edgeNormals[edge];
        const glm::dvec2 theirs = edgeNormals[other];
        return glm::dot(mine, theirs) >= SmoothCosine ? glm::normalize(mine + theirs) : mine;
    };
    for (std::size_t e = 0; e < n; ++e) {
        const std::size_t a = e;
        const std::size_t b = (e + 1) % n;
        const glm::dvec2 na = cornerNormal(e, a);
        const glm::dvec2 nb = cornerNormal(e, b);
        const auto bevelNormal = [](glm::dvec2 h) {
            return glm::normalize(glm::dvec3{h.x * BevelDrop, BevelWidth, h.y * BevelDrop});
        };
        const int bevelA = mesh.AddNormal(bevelNormal(na));
        const int bevelB = mesh.AddNormal(bevelNormal(nb));
        const int wallA = mesh.AddNormal({na.x, 0.0, na.y});
        const int wallB = mesh.AddNormal({nb.x, 0.0, nb.y});
        const glm::dvec2 ne = edgeNormals[e];
        const glm::dvec3 bevelFace = bevelNormal(ne);
        const glm::dvec3 wallFace{ne.x, 0.0, ne.y};
        const auto corner = [&](int ring, std::size_t i, int normal) {
            const int index = ringIndex(ring, i);
            return Corner{index, index, normal};
        };
        mesh.AddTriangle({corner(0, a, bevelA), corner(1, a, bevelA), corner(1, b, bevelB)}, bevelFace);
        mesh.AddTriangle({corner(0, a, bevelA), corner(1, b, bevelB), corner(0, b, bevelB)}, bevelFace);
        mesh.AddTriangle({corner(1, a, wallA), corner(2, a, wallA), corner(2, b, wallB)}, wallFace);
        mesh.AddTriangle({corner(1, a, wallA), corner(2, b, wallB), corner(1, b, wallB)}, wallFace);
    }
    return mesh;
}

int PieceMesh::AddNormal(glm::dvec3 normal) {
    normal = glm::normalize(normal);
    const auto found = std::find_if(_normals.begin(), _normals.end(), [&](const glm::dvec3& known) {
        return glm::distance(known, normal) < 1e-9;
    });
    if (found != _normals.end()) {
        return static_cast<int>(found - _normals.begin());
    }
    _normals.push_back(normal);
    return static_cast<int>(_normals.size() - 1);
}

void PieceMesh::AddTriangle(Triangle triangle, glm::dvec3 outwards) {
    const glm::dvec3 p0 = _positions[static_cast<std::size_t>(triangle[0].Position)];
    const glm::dvec3 p1 = _positions[static_cast<std::size_t>(triangle[1].Position)];
    const glm::dvec3 p2 = _positions[static_cast<std::size_t>(triangle[2].Position)];
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), outwards) < 0.0) {
        std::swap(triangle[1], triangle[2]);
    }
    _triangles.push_back(triangle);
}

double PieceMesh::MeasuredDepth() const {
    const auto [low, high] =
        std::minmax_element(_positions.begin(), _positions.end(),
                            [](const glm::dvec3& a, const glm::dvec3& b) { return a.y < b.y; });
    return high->y - low->y;
}

void PieceMesh::WriteObj(std::ostream& out, const std::string& name) const {
    out << "# Tessera piece " << name << ": " << TriangleCount() << " triangles, depth "
        << Format("%.4f", MeasuredDepth(), 0.0) << ". Made by tools/piecegen; do not edit.\n";
    out << "# Face in the x-z plane, +y towards the camera; uv = (x, z) in mesh units, cell centred.\n";
    out << "o " << name << "\n";
    for (const auto& p : _positions) {
        out << Format("v %.6f %.6f %.6f\n", p.x, p.y, p.z);
    }
    for (const auto& uv : _uvs) {
        out << Format("vt %.6f %.6f\n", uv.x, uv.y);
    }
    for (const auto& normal : _normals) {
        out << Format("vn %.6f %.6f %.6f\n", normal.x, normal.y, normal.z);
    }
    for (const auto& triangle : _triangles) {
        out << "f";
        for (const auto& c : triangle) {
            out << ' ' << c.Position + 1 << '/' << c.Uv + 1 << '/' << c.Normal + 1;
        }
        out << "\n";
    }
}

}  // namespace tessera::tools
