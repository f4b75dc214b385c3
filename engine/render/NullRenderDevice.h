#pragma once
// A device without a GPU: hands out handles, counts everything in Stats() and, when Recording is
// on, keeps the calls in order so tests can check what the renderer asked for. Uniform locations
// are given out per program and name, so a recorded uniform call can be read back by name.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

enum class DeviceCallKind {
    Viewport,
    Scissor,
    ScissorOff,
    Clear,
    State,
    UseProgram,
    Uniform,
    BindTexture,
    TextureRows,
    Draw,
    DrawInstanced,
    VertexAttribute,
};

struct DeviceCall {
    DeviceCallKind Kind;
    DeviceHandle Handle = 0;   // program, texture or mesh
    DeviceHandle Program = 0;  // the program in use (uniforms, draws)
    int Location = -1;         // uniform location, texture unit or first texture row
    const std::string* UniformName = nullptr;
    Vector4 Value{0.0f};     // uniform value (scalars in x), clear colour
    Matrix4x4 Matrix{1.0f};  // matrix uniforms
    RectInt Rect{};          // viewport, scissor
    RenderState State{};
    bool ClearColor = false;
    bool ClearDepth = false;
    std::uint32_t Count = 0;  // indices drawn, texture rows written
    int Instances = 0;        // copies drawn by an instanced draw
    std::vector<float> InstanceData{};  // an instanced draw's records, as given
    int Stride = 0;                   // floats per record
};

class NullRenderDevice final : public IRenderDevice {
public:
    NullRenderDevice() = default;

    // Off by default so a benchmark measures only the engine.
    bool Recording = false;
    // On: textures can be made "in the background"; they stay pending until
    // FinishBackgroundTextures(), so tests choose when an upload completes.
    bool BackgroundTextures = false;
    // Completes every pending background texture (or fails them all); returns how many.
    int FinishBackgroundTextures(bool fail = false);
    int PendingBackgroundTextures() const { return static_cast<int>(_pending.size()); }
    const std::vector<DeviceCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // The calls of one kind, in order.
    std::vector<DeviceCall> CallsOf(DeviceCallKind kind) const;

    int LivePrograms() const { return static_cast<int>(_programs.size()); }
    int LiveMeshes() const { return static_cast<int>(_meshes.size()); }
    int LiveTextures() const { return static_cast<int>(_textures.size()); }
    // The size a texture was last given, or (0, 0) if it is not live.
    TextureDesc TextureOf(DeviceHandle texture) const;
    const std::string& ProgramName(DeviceHandle program) const;

    DeviceHandle CreateProgram(const ProgramSource& source) override;
    void DestroyProgram(DeviceHandle program) override;
    int UniformLocation(DeviceHandle program, std::string_view name) override;

    DeviceHandle CreateMesh(std::span<const float> vertices, std::span<const std::uint32_t> indices) override;
    void DestroyMesh(DeviceHandle mesh) override;

    DeviceHandle CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) override;
    void UpdateTexture(DeviceHandle texture, const TextureDesc& desc, const std::uint8_t* rgba) override;
    void UpdateTextureRows(DeviceHandle texture, const TextureDesc& desc, int firstRow, int rowCount,
                           const std::uint8_t* rows) override;
    void DestroyTexture(DeviceHandle texture) override;
    bool CanCreateTexturesInBackground() override { return BackgroundTextures; }
    std::shared_ptr<PendingTexture> CreateTextureInBackground(const TextureDesc& desc,
                                                              std::vector<std::uint8_t> rgba) override;

    void SetViewport(const RectInt& rect) override;
    void SetScissor(const RectInt* rect) override;
    void Clear(bool color, const Color& value, bool depth) override;
    void SetRenderState(const RenderState& state) override;

    void UseProgram(DeviceHandle program) override;
    void SetUniform(int location, int value) override;
    void SetUniform(int location, float value) override;
    void SetUniform(int location, const Vector2& value) override;
    void SetUniform(int location, const Vector3& value) override;
    void SetUniform(int location, const Vector4& value) override;
    void SetUniform(int location, const Matrix4x4& value) override;
    void BindTexture(int unit, DeviceHandle texture) override;

    void DrawMesh(DeviceHandle mesh, std::uint32_t indexCount) override;
    void SetVertexAttribute(int location, const Vector4& value) override;
    void DrawMeshInstanced(DeviceHandle mesh, std::uint32_t indexCount, std::span<const InstanceAttribute> layout,
                           int strideFloats, std::span<const float> instances) override;

private:
    struct Program {
        std::string Name;
        std::map<std::string, int, std::less<>> Locations;
    };

    void RecordUniform(int location, const Vector4& value, const Matrix4x4* matrix);

    std::vector<DeviceCall> _calls;
    std::map<DeviceHandle, Program> _programs;
    std::map<DeviceHandle, std::uint32_t> _meshes;  // handle -> index count
    std::map<DeviceHandle, TextureDesc> _textures;
    std::vector<std::pair<TextureDesc, std::shared_ptr<PendingTexture>>> _pending;
    // Location -> name; locations are unique across programs so a call names its uniform.
    std::deque<std::string> _uniformNames;
    DeviceHandle _nextHandle = 1;
    DeviceHandle _program = 0;
    DeviceHandle _boundTextures[16] = {};
};

}  // namespace tessera::engine
