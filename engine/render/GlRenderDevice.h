#pragma once
// The OpenGL ES 3.0 device: makes the GL context on a window and draws with it on the main thread.
// It keeps a shadow of the GL state it set so that redundant calls never reach the driver.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

class ProgramBinaryCache;
class TextureUploadThread;
class Window;

class GlRenderDevice final : public IRenderDevice {
public:
    // Throws Error when the window gets no OpenGL ES 3.0 context.
    explicit GlRenderDevice(Window& window);
    ~GlRenderDevice() override;

    GlContext& Context() { return _context; }
    // Shows the frame drawn since the last one.
    void Present() { _context.Present(); }
    // The back buffer as RGBA8, the window's size, top row first.
    std::vector<std::uint8_t> ReadPixels();

    // Forgets the shadowed GL state, for when other code (a debug overlay) drew with GL directly.
    void InvalidateState();

    // From the program cache when it holds these sources' binary, else compiled and linked (and
    // then cached).
    DeviceHandle CreateProgram(const ProgramSource& source) override;
    // Keeps linked programs in the data directory's cache from now on (the game does; tests that
    // leave the data directory alone do not), unless the driver or the settings have none.
    void EnableProgramCache() { _programCacheWanted = true; }
    // The kept programs of earlier runs; null when not enabled, or the driver has none.
    const ProgramBinaryCache* ProgramCache();
    void DestroyProgram(DeviceHandle program) override;
    int UniformLocation(DeviceHandle program, std::string_view name) override;

    DeviceHandle CreateMesh(std::span<const float> vertices, std::span<const std::uint32_t> indices) override;
    void DestroyMesh(DeviceHandle mesh) override;

    DeviceHandle CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) override;
    void UpdateTexture(DeviceHandle texture, const TextureDesc& desc, const std::uint8_t* rgba) override;
    void UpdateTextureRows(DeviceHandle texture, const TextureDesc& desc, int firstRow, int rowCount,
                           const std::uint8_t* rows) override;
    void DestroyTexture(DeviceHandle texture) override;
    // Starts the texture upload thread unless the setting "BackgroundTextureUploads" is "false";
    // when the system can't give it a context, one warning and textures are made as usual. Making
    // the context takes a few milliseconds, so the game does it while it loads; otherwise it
    // happens on first use.
    bool StartBackgroundUploads();
    bool CanCreateTexturesInBackground() override { return StartBackgroundUploads(); }
    std::size_t BackgroundTexturesInFlight() const override;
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

private:
    struct MeshObjects {
        std::uint32_t VertexArray = 0;
        std::uint32_t VertexBuffer = 0;
        std::uint32_t IndexBuffer = 0;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using LocationCache = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

    static constexpr int MaxTextureUnits = 16;

    void ApplyState(const RenderState& state, bool force);

    GlContext _context;
    DeviceHandle CompileProgram(const ProgramSource& source, bool retrievable);
    ProgramBinaryCache* OpenProgramCache();

    std::unique_ptr<TextureUploadThread> _uploadThread;
    std::unique_ptr<ProgramBinaryCache> _programCache;
    bool _programCacheWanted = false;
    bool _programCacheTried = false;
    bool _uploadThreadTried = false;
    std::unordered_map<DeviceHandle, LocationCache> _locations;
    std::unordered_map<DeviceHandle, MeshObjects> _meshes;
    DeviceHandle _nextMesh = 1;
    DeviceHandle _program = 0;
    DeviceHandle _boundMesh = 0;
    DeviceHandle _boundTextures[MaxTextureUnits] = {};
    int _activeUnit = 0;
    RenderState _state;
    RectInt _viewport{-1, -1, -1, -1};
    bool _scissorOn = false;
    RectInt _scissor{-1, -1, -1, -1};
};

}  // namespace tessera::engine
