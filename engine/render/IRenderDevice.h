#pragma once
// The GPU as the renderer sees it: programs, vertex buffers, textures, uniforms by location and a
// little fixed-function state. GlRenderDevice is the real one (GL ES 3.0); NullRenderDevice
// records calls for logic tests and benchmarks. Resources (Shader, Mesh, Texture) upload
// themselves to a device on first use and remember which device holds them by its serial, so a
// resource outliving its device simply forgets its handle.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {

class PendingTexture;

// A device object; 0 is "none".
using DeviceHandle = std::uint32_t;

// Vertex attribute locations every shader uses (layout(location = n) in the .vert files).
enum class VertexAttribute : std::uint32_t { Position = 0, Normal = 1, TexCoord = 2, VertexColor = 3 };
// Floats per interleaved vertex: position 3, normal 3, texture coordinate 2, colour 4.
inline constexpr int VertexFloats = 12;
// Locations from here up are free for a shader's per-instance inputs.
inline constexpr int FirstInstanceLocation = 4;

// One per-instance input of an instanced draw: Components floats at Offset floats into each
// instance's record (a mat4 input is four of these, one per column).
struct InstanceAttribute {
    int Location = 0;
    int Components = 4;
    int Offset = 0;
};

struct ProgramSource {
    std::string Name;          // "Shaders/Unlit": named in every error
    std::string VertexFile;    // the file the vertex stage came from
    std::string FragmentFile;  // the file the fragment stage came from
    std::string VertexSource;
    std::string FragmentSource;
};

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

struct TextureDesc {
    int Width = 0;
    int Height = 0;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;
};

// How a draw meets the target: alpha blending and the depth buffer.
struct RenderState {
    bool Blend = false;
    bool DepthTest = true;
    bool DepthWrite = true;
    friend bool operator==(const RenderState&, const RenderState&) = default;
};

// What a device did since ResetStats(): the debug overlay and benchmarks read it.
struct RenderStats {
    int DrawCalls = 0;
    long long Triangles = 0;
    long long Instances = 0;  // objects drawn by instanced draws (each also counted in Triangles)
    int ProgramChanges = 0;
    int TextureBinds = 0;
    int UniformSets = 0;
    int StateChanges = 0;
    int Clears = 0;
};

class IRenderDevice {
public:
    IRenderDevice();
    virtual ~IRenderDevice();
    IRenderDevice(const IRenderDevice&) = delete;
    IRenderDevice& operator=(const IRenderDevice&) = delete;

    // Unique for the life of the process; resources keep it instead of a pointer.
    std::uint64_t Serial() const { return _serial; }
    // The live device with this serial, or null once it is gone.
    static IRenderDevice* FromSerial(std::uint64_t serial);

    // Compiles and links; a failure is an Error naming the shader file and carrying the GL log.
    virtual DeviceHandle CreateProgram(const ProgramSource& source) = 0;
    virtual void DestroyProgram(DeviceHandle program) = 0;
    // The location of a uniform (cached per program); -1 if the program has no such uniform.
    virtual int UniformLocation(DeviceHandle program, std::string_view name) = 0;

    // Vertices interleaved as VertexFloats floats each; triangles as index triples.
    virtual DeviceHandle CreateMesh(std::span<const float> vertices,
                                    std::span<const std::uint32_t> indices) = 0;
    virtual void DestroyMesh(DeviceHandle mesh) = 0;

    // RGBA8 texels, rows in the order given (the first row is the bottom one, v = 0); no mipmaps.
    // Null rgba makes the storage only, its texels undefined until written by UpdateTextureRows.
    virtual DeviceHandle CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) = 0;
    // Writes rowCount whole rows from firstRow up (0 is the bottom row) of a texture made with
    // desc's size: rows holds rowCount * desc.Width * 4 bytes.
    virtual void UpdateTextureRows(DeviceHandle texture, const TextureDesc& desc, int firstRow, int rowCount,
                                   const std::uint8_t* rows) = 0;
    // New texels (same rules), or only new filtering and wrapping when rgba is null.
    virtual void UpdateTexture(DeviceHandle texture, const TextureDesc& desc, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(DeviceHandle texture) = 0;
    // Devices that can make textures off the main thread (the GL device, with a context of its
    // own on an upload thread) say so here; the others make them only through CreateTexture.
    virtual bool CanCreateTexturesInBackground() { return false; }
    // Background textures not made yet (the game does not rest while any are).
    virtual std::size_t BackgroundTexturesInFlight() const { return 0; }
    // Starts making a texture off the main thread from texels given up to it; poll the result
    // once a frame. Only where CanCreateTexturesInBackground() says so; Error otherwise.
    virtual std::shared_ptr<PendingTexture> CreateTextureInBackground(const TextureDesc& desc,
                                                                      std::vector<std::uint8_t> rgba);

    // Pixel rectangles on the target, origin bottom-left.
    virtual void SetViewport(const RectInt& rect) = 0;
    // Null switches clipping off.
    virtual void SetScissor(const RectInt* rect) = 0;
    virtual void Clear(bool color, const Color& value, bool depth) = 0;
    virtual void SetRenderState(const RenderState& state) = 0;

    virtual void UseProgram(DeviceHandle program) = 0;
    // Uniforms of the program in use; a location of -1 is ignored.
    virtual void SetUniform(int location, int value) = 0;
    virtual void SetUniform(int location, float value) = 0;
    virtual void SetUniform(int location, const Vector2& value) = 0;
    virtual void SetUniform(int location, const Vector3& value) = 0;
    virtual void SetUniform(int location, const Vector4& value) = 0;
    virtual void SetUniform(int location, const Matrix4x4& value) = 0;
    virtual void BindTexture(int unit, DeviceHandle texture) = 0;

    virtual void DrawMesh(DeviceHandle mesh, std::uint32_t indexCount) = 0;
    // The value a vertex input reads in a plain draw, where it is not fed per instance: a shader
    // with per-instance inputs draws one object through DrawMesh with its values set here.
    virtual void SetVertexAttribute(int location, const Vector4& value) = 0;
    // One draw of many copies of a mesh: instances holds one record of strideFloats floats per
    // copy, and layout says where each per-instance input lies in a record.
    virtual void DrawMeshInstanced(DeviceHandle mesh, std::uint32_t indexCount,
                                   std::span<const InstanceAttribute> layout, int strideFloats,
                                   std::span<const float> instances) = 0;

    const RenderStats& Stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

protected:
    RenderStats _stats;

private:
    std::uint64_t _serial;
};

}  // namespace tessera::engine
