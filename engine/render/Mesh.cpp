/*
 * Turns OBJ text or code-built arrays into indexed triangles and keeps a device copy of them
 * current. The setters only store an array and mark the mesh dirty; whether the arrays fit
 * together is checked by Problem when Upload runs, so they can be replaced one at a time. Upload
 * packs them into one vertex buffer, and TryUpload wraps it for callers that must not fail on a
 * bad mesh. The device is remembered by serial number, which lets a mesh be released or moved to
 * another device without holding a pointer.
 */
#include "engine/render/Mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"

namespace tessera::engine {

namespace {

// One corner of a face as OBJ writes it, with a separate index for each attribute. A negative
// normal or texture index means the corner has none.
struct ObjCorner {
    int Position;
    int Normal;
    int TexCoord;
    bool operator==(const ObjCorner&) const = default;
};

struct ObjCornerHash {
    // A negative index wraps to a large unsigned number, which is well defined. Collisions cost
    // only time, since the map still compares all three indices.
    std::size_t operator()(const ObjCorner& c) const {
        return static_cast<std::size_t>(c.Position) * 73856093u ^
               static_cast<std::size_t>(c.Normal) * 19349663u ^
               static_cast<std::size_t>(c.TexCoord) * 83492791u;
    }
};

}  // namespace

std::uint32_t Mesh::NextId() {
    static std::uint32_t next = 1;
    return next++;
}

Mesh::~Mesh() {
    ReleaseDevice();
}

std::unique_ptr<Mesh> Mesh::Load(std::string_view path) {
    const auto file = Resources::Find(path, {".obj"});
    if (!file) {
        throw AssetNotFoundError("Mesh not found: " + std::string(path));
    }
    const auto text = ReadFile(*file);
    if (!text) {
        throw Error("Can't read mesh " + file->string());
    }
    auto mesh = FromObj(*text, std::string(path));
    return mesh;
}

// The lookup comes first so that a missing file gives null without a log line; failures past that
// point are logged.
std::unique_ptr<Mesh> Mesh::TryLoad(std::string_view path) {
    if (!Resources::Find(path, {".obj"})) {
        return nullptr;
    }
    try {
        return Load(path);
    } catch (const Error& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

std::unique_ptr<Mesh> Mesh::FromObj(const std::string& text, const std::string& name) {
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, std::string(), config)) {
        throw Error("Mesh " + name + " is not a valid OBJ file: " + reader.Error());
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    auto mesh = std::make_unique<Mesh>();
    mesh->Name = name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> texCoords;
    std::vector<std::uint32_t> indices;
    std::unordered_map<ObjCorner, std::uint32_t, ObjCornerHash> merged;
    const int positionCount = static_cast<int>(attrib.vertices.size() / 3);
    const int normalCount = static_cast<int>(attrib.normals.size() / 3);
    const int texCoordCount = static_cast<int>(attrib.texcoords.size() / 2);
    bool anyNormal = false;
    bool anyTexCoord = false;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            const ObjCorner corner{index.vertex_index, index.normal_index, index.texcoord_index};
            // Only the position must be present. Normal and texture indices are checked against
            // the upper end alone, because a negative one is allowed and handled below.
            if (corner.Position < 0 || corner.Position >= positionCount || corner.Normal >= normalCount ||
                corner.TexCoord >= texCoordCount) {
                throw Error("Mesh " + name + " has a face that refers to a missing vertex");
            }
            // The size before insertion is the index the new vertex will get. Two triangles
            // forming a square have 6 corners; if the 2 on the shared edge match in all three
            // indices, 4 vertices come out. A position used with two different normals becomes two
            // vertices.
            auto [found, added] = merged.try_emplace(corner, static_cast<std::uint32_t>(positions.size()));
            if (added) {
                // The parsed attributes are flat float arrays, so position 2 starts at element 6.
                const auto p = static_cast<std::size_t>(corner.Position) * 3;
                positions.emplace_back(attrib.vertices[p], attrib.vertices[p + 1], attrib.vertices[p + 2]);
                if (corner.Normal >= 0) {
                    const auto n = static_cast<std::size_t>(corner.Normal) * 3;
                    normals.emplace_back(attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]);
                    anyNormal = true;
                } else {
                    // A placeholder keeps the normals in step with the positions when only some
                    // corners have one. The texture coordinates below do the same with zero.
                    normals.emplace_back(0.0f, 0.0f, -1.0f);
                }
                if (corner.TexCoord >= 0) {
                    const auto t = static_cast<std::size_t>(corner.TexCoord) * 2;
                    texCoords.emplace_back(attrib.texcoords[t], attrib.texcoords[t + 1]);
                    anyTexCoord = true;
                } else {
                    texCoords.emplace_back(0.0f, 0.0f);
                }
            }
            indices.push_back(found->second);
        }
    }
    if (indices.empty()) {
        throw Error("Mesh " + name + " has no faces");
    }
    mesh->SetPositions(std::move(positions));
    // When no corner had a normal the array holds only placeholders and is dropped. Upload fills
    // in the same default for an empty array, so nothing changes on screen. Texture coordinates
    // follow the same rule.
    if (anyNormal) {
        mesh->SetNormals(std::move(normals));
    }
    if (anyTexCoord) {
        mesh->SetTexCoords(std::move(texCoords));
    }
    mesh->SetIndices(std::move(indices));
    return mesh;
}

std::unique_ptr<Mesh> Mesh::Quad(Vector2 size, Vector2 pivot, Rect uv) {
    auto mesh = std::make_unique<Mesh>();
    mesh->Name = "Quad";
    // The pivot lands on the origin. Size (2, 1) with pivot (0.5, 0.5) runs from -1 to 1 in x and
    // -0.5 to 0.5 in y; pivot (0, 0) would run from 0 to 2 and 0 to 1.
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x;
    const float y1 = y0 + size.y;
    mesh->SetPositions({{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0.0f, 0.0f, -1.0f)));
    mesh->SetTexCoords({{uv.X, uv.Y}, {uv.XMax(), uv.Y}, {uv.XMax(), uv.YMax()}, {uv.X, uv.YMax()}});
    // The two triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// The only setter that moves the bounds. Clearing _reported, as the other setters do too, lets
// TryUpload try the changed mesh again.
void Mesh::SetPositions(std::vector<Vector3> positions) {
    _positions = std::move(positions);
    RecalculateBounds();
    _dirty = true;
    _reported = false;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    _dirty = true;
    _reported = false;
}

void Mesh::SetTexCoords(std::vector<Vector2> texCoords) {
    _texCoords = std::move(texCoords);
    _dirty = true;
    _reported = false;
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    _dirty = true;
    _reported = false;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    _indices = std::move(indices);
    _dirty = true;
    _reported = false;
}

void Mesh::RecalculateBounds() {
    if (_positions.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real point rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    Vector3 min = _positions.front();
    Vector3 max = min;
    for (const Vector3& p : _positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    _bounds = Bounds::FromMinMax(min, max);
}

// Gives the first problem found. An empty optional array is fine, but 3 normals for 4 positions is
// not, nor are 7 indices, nor index 4 among 4 vertices.
std::string Mesh::Problem() const {
    const std::size_t count = _positions.size();
    auto mismatch = [&](std::size_t size, const char* what) {
        return size != 0 && size != count
                   ? std::to_string(size) + " " + what + " for " + std::to_string(count) + " positions"
                   : std::string();
    };
    for (const std::string& problem :
         {mismatch(_normals.size(), "normals"), mismatch(_texCoords.size(), "texture coordinates"),
          mismatch(_colors.size(), "colours")}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    if (_indices.size() % 3 != 0) {
        return std::to_string(_indices.size()) + " indices do not make whole triangles";
    }
    for (std::uint32_t index : _indices) {
        if (index >= count) {
            return "index " + std::to_string(index) + " is past the " + std::to_string(count) + " vertices";
        }
    }
    return {};
}

// Nothing is destroyed when the serial no longer leads to a device. The fields are cleared either
// way, so a second call does nothing.
void Mesh::ReleaseDevice() {
    if (_handle != 0) {
        if (IRenderDevice* device = IRenderDevice::FromSerial(_deviceSerial)) {
            device->DestroyMesh(_handle);
        }
    }
    _handle = 0;
    _deviceSerial = 0;
}

DeviceHandle Mesh::Upload(IRenderDevice& device) {
    if (_handle != 0 && !_dirty && _deviceSerial == device.Serial()) {
        return _handle;
    }
    // Checked before anything is released: a bad change throws with the earlier device mesh still
    // in place and the dirty flag still set. It also makes the indexing in the loop below valid.
    if (const std::string problem = Problem(); !problem.empty()) {
        throw Error("Mesh " + Name + " can't be drawn: " + problem);
    }
    std::vector<float> vertices;
    vertices.reserve(_positions.size() * VertexFloats);
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        const Vector3 n = _normals.empty() ? Vector3(0.0f, 0.0f, -1.0f) : _normals[i];
        const Vector2 t = _texCoords.empty() ? Vector2(0.0f) : _texCoords[i];
        const Color c = _colors.empty() ? Color(1.0f) : _colors[i];
        const Vector3& p = _positions[i];
        // Twelve floats a vertex: position, normal, texture coordinate, colour. The order is the
        // layout handed to the device, and a missing colour is white.
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    // Must run before _deviceSerial is overwritten, because the old handle belongs to the device
    // with the old serial. If CreateMesh throws, the handle is already 0 and the next call starts
    // over.
    ReleaseDevice();
    _handle = device.CreateMesh(vertices, _indices);
    _deviceSerial = device.Serial();
    _dirty = false;
    return _handle;
}

}  // namespace tessera::engine

namespace tessera::engine {

DeviceHandle Mesh::TryUpload(IRenderDevice& device) {
    if (_handle != 0 && !_dirty && _deviceSerial == device.Serial()) {
        return _handle;
    }
    // Stops a bad mesh from being checked and logged on every draw. The flag stays up until a
    // setter clears it.
    if (_reported) {
        return 0;
    }
    try {
        return Upload(device);
    } catch (const Error& error) {
        _reported = true;
        Log::Error(error.what());
        return 0;
    }
}

}  // namespace tessera::engine
