#pragma once
// Draws a frame: every enabled camera in stack order (Depth, lowest first; equal depths keep the
// order given), each clearing as its flags say and drawing only the items of its layers that its
// view box meets. Opaque items first, grouped by shader, texture and material and then front to
// back; blended items after them, by sorting order and then back to front. Device state is only
// set when it changes. All working lists are kept between frames, so a steady scene allocates
// nothing per frame.
// Batching: opaque items whose shader takes its world matrix per instance, and that share a mesh
// and a material but for its per-instance values, are drawn in one instanced draw (a board of
// 10,000 pieces costs one draw per piece mesh). Depth order stays with the depth buffer, as for
// any opaque item. Off, every item is a draw of its own through the same program.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

class Camera;
class Material;
class Shader;

struct RendererStats {
    int Cameras = 0;
    int Visible = 0;
    int Culled = 0;  // in a camera's layers but outside its view box
    int DrawCalls = 0;
    int InstancedDraws = 0;  // of DrawCalls
    int Instances = 0;       // items drawn by them
    int ShaderChanges = 0;
    int MaterialChanges = 0;
};

class Renderer {
public:
    explicit Renderer(IRenderDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    IRenderDevice& Device() { return _device; }

    // One frame onto a target of this many pixels. Sets each camera's target size.
    void Render(std::span<Camera* const> cameras, std::span<const DrawItem> items, int targetWidth,
                int targetHeight);

    const RendererStats& LastFrame() const { return _stats; }

    // On by default; off, items of instanced shaders are drawn one by one (for comparison).
    bool Batching = true;

private:
    struct Visible {
        std::uint64_t Key;    // pass order, shader, texture (opaque) / sorting order (blended)
        std::uint64_t Group;  // opaque: its material, or its mesh where items batch
        float Depth;          // camera-space z of the bounds' centre
        std::uint32_t Index;
    };

    void RenderCamera(Camera& camera, std::span<const DrawItem> items);
    void Collect(const Camera& camera, std::span<const DrawItem> items);
    void Draw(const DrawItem& item, const Matrix4x4& viewProjection, const RectInt& cameraRect);
    // Whether an item may share an instanced draw, and whether next may join first's draw.
    bool Batchable(const DrawItem& item) const;
    static bool SameDraw(const DrawItem& first, const DrawItem& next);
    // The items of one batch, _opaque[begin, end), in one instanced draw.
    void DrawBatch(std::size_t begin, std::size_t end, std::span<const DrawItem> items,
                   const Matrix4x4& viewProjection, const RectInt& cameraRect);
    // Shader, material, state and clip for an item; the mesh on the device, or 0 to skip it.
    DeviceHandle Prepare(const DrawItem& item, const Matrix4x4& viewProjection, const RectInt& cameraRect);
    // An item's per-instance values, as the shader's record lays them out.
    static void WriteInstance(const DrawItem& item, const Shader& shader, float* record);
    void SetInstanceInputs(const DrawItem& item, const Shader& shader);
    void ApplyMaterial(const Material& material, const Shader& shader, const std::vector<int>& locations);
    void SetClip(const RectInt* clip);
    static bool OutsideClip(const DrawItem& item, const Bounds& cameraBox, const Camera& camera);
    DeviceHandle WhiteTexture();

    IRenderDevice& _device;
    std::vector<Camera*> _cameras;
    std::vector<Visible> _opaque;
    std::vector<Visible> _blended;
    RendererStats _stats;
    RectInt _target;
    // What is set on the device during a camera's pass.
    const Shader* _shader = nullptr;
    const Material* _material = nullptr;
    int _modelViewProjection = -1;
    int _objectToWorld = -1;
    std::vector<float> _instanceData;
    std::vector<float> _record;
    RenderState _state;
    bool _stateKnown = false;
    bool _clipOn = false;
    RectInt _clip;
    DeviceHandle _white = 0;
};

}  // namespace tessera::engine
