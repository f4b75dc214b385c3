#pragma once
// Draws a frame: every enabled camera in stack order (Depth, lowest first; equal depths keep the
// order given), each clearing as its flags say and drawing only the items of its layers that its
// view box meets. Opaque items first, grouped by shader, texture and material and then front to
// back; blended items after them, by sorting order and then back to front. Device state is only
// set when it changes. All working lists are kept between frames, so a steady scene allocates
// nothing per frame.
#include <cstdint>
#include <span>
#include <vector>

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

private:
    struct Visible {
        std::uint64_t Key;       // pass order, shader, texture (opaque) / sorting order (blended)
        std::uint32_t Material;  // opaque: groups an object's state
        float Depth;             // camera-space z of the bounds' centre
        std::uint32_t Index;
    };

    void RenderCamera(Camera& camera, std::span<const DrawItem> items);
    void Collect(const Camera& camera, std::span<const DrawItem> items);
    void Draw(const DrawItem& item, const Matrix4x4& viewProjection, const RectInt& cameraRect);
    void ApplyMaterial(const Material& material, const Shader& shader, const std::vector<int>& locations);
    void SetClip(const RectInt* clip);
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
    RenderState _state;
    bool _stateKnown = false;
    bool _clipOn = false;
    RectInt _clip;
    DeviceHandle _white = 0;
};

}  // namespace tessera::engine
