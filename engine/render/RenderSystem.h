#pragma once
// Draws the scene each frame in the render phase: every active SceneCamera in order of depth,
// every active MeshRenderer where its object is, plus the items of registered sources (the UI
// canvas). Sources are asked first; a renderer a source claimed for the frame is theirs to draw. The working
// list is kept between frames.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/IDrawItemSource.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {

class Camera;
class IRenderDevice;
class MainLoop;

class RenderSystem {
public:
    // targetSize gives the drawable size in pixels each frame (the window's, or a test's).
    RenderSystem(MainLoop& loop, IRenderDevice& device, std::function<void(int&, int&)> targetSize);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    void AddSource(IDrawItemSource* source);
    void RemoveSource(IDrawItemSource* source);

    // One frame now (the render phase calls it).
    void RenderFrame();
    // Counts frames from 1; sources claim the renderers they draw themselves for this frame.
    std::uint64_t FrameIndex() const { return _frame; }

    engine::Renderer& Renderer() { return _renderer; }
    const RendererStats& LastFrame() const { return _renderer.LastFrame(); }

private:
    MainLoop& _loop;
    engine::Renderer _renderer;
    std::function<void(int&, int&)> _targetSize;
    std::vector<IDrawItemSource*> _sources;
    std::vector<DrawItem> _items;
    std::vector<Camera*> _cameras;
    Subscription _renderSubscription = 0;
    Subscription _demand = 0;
    RenderSystem* _previous = nullptr;
    std::uint64_t _frame = 0;
};

}  // namespace tessera::engine
