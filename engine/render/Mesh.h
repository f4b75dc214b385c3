#pragma once
// Triangle geometry: positions with optional normals, texture coordinates and colours (one per
// position, or none), triangles as index triples, and bounds kept up to date with the positions.
// Loaded from Wavefront OBJ resources (the piece meshes under Meshes/Puzzle) or built in code
// (quads for sprites and the interface). Uploaded to a device on first draw and after changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/IRenderDevice.h"
#include "engine/render/Rect.h"

namespace tessera::engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // "Meshes/Puzzle/0001" -> that .obj under resources. Load throws AssetNotFoundError naming the
    // path when there is no such file and Error naming it when the file is malformed; TryLoad
    // gives null for a missing file and logs the error and gives null for a malformed one.
    static std::unique_ptr<Mesh> Load(std::string_view path);
    static std::unique_ptr<Mesh> TryLoad(std::string_view path);
    // The resource cache's way of loading a mesh: as TryLoad, so a mesh that cannot be loaded is
    // an empty handle (and a logged error when the file is malformed).
    static std::unique_ptr<Mesh> LoadResource(std::string_view path) { return TryLoad(path); }
    // OBJ text; name is used in errors. Faces are triangulated; vertices that share position,
    // normal and texture coordinate are merged.
    static std::unique_ptr<Mesh> FromObj(const std::string& text, const std::string& name);
    // A rectangle in the z = 0 plane facing the camera (-z), size in world units, pivot in 0..1 of
    // the size (0.5, 0.5 is the centre), texture coordinates spanning uv.
    static std::unique_ptr<Mesh> Quad(Vector2 size, Vector2 pivot = {0.5f, 0.5f}, Rect uv = {0, 0, 1, 1});

    std::string Name;

    const std::vector<Vector3>& Positions() const { return _positions; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& TexCoords() const { return _texCoords; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    void SetPositions(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetTexCoords(std::vector<Vector2> texCoords);
    void SetColors(std::vector<Color> colors);
    void SetIndices(std::vector<std::uint32_t> indices);

    const Bounds& GetBounds() const { return _bounds; }
    std::uint32_t IndexCount() const { return static_cast<std::uint32_t>(_indices.size()); }
    std::uint32_t TriangleCount() const { return IndexCount() / 3; }
    std::uint32_t Id() const { return _id; }

    // What is wrong with the arrays (counts that do not match, an index past the vertices), or
    // empty when the mesh can be drawn.
    std::string Problem() const;

    // The device mesh, uploading first if needed; an Error naming the mesh if it is malformed.
    DeviceHandle Upload(IRenderDevice& device);
    // The same, but a malformed mesh is logged once (until it changes) and gives 0.
    DeviceHandle TryUpload(IRenderDevice& device);

private:
    void RecalculateBounds();
    void ReleaseDevice();

    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _texCoords;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    bool _dirty = true;
    bool _reported = false;
    std::uint64_t _deviceSerial = 0;
    DeviceHandle _handle = 0;
    std::uint32_t _id = NextId();

    static std::uint32_t NextId();
};

}  // namespace tessera::engine
