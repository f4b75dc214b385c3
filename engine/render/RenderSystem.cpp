/*
 * Ties drawing to the main loop: in each render phase RenderFrame gathers cameras and draw items
 * into two lists and hands them to the Renderer, which sorts, culls and draws them. The frame
 * counter links it to its sources, whose claims keep a mesh renderer from being drawn twice.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tessera::engine {

namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem(MainLoop& loop, IRenderDevice& device, std::function<void(int&, int&)> targetSize)
    : _loop(loop), _renderer(device), _targetSize(std::move(targetSize)), _previous(g_current) {
    // The callback holds this object and the demand below holds the device, so the destructor has
    // to take both back.
    _renderSubscription = loop.On(FramePhase::Render, [this] { RenderFrame(); });
    // A texture made in the background is drawn as soon as it is done, so no resting meanwhile.
    _demand = loop.Pacer().AddDemand([&device] {
        return device.BackgroundTexturesInFlight() > 0 ? FramePacer::Now : FramePacer::Never;
    });
    g_current = this;
}

RenderSystem::~RenderSystem() {
    _loop.Off(FramePhase::Render, _renderSubscription);
    _loop.Pacer().RemoveDemand(_demand);
    if (g_current == this) {
        g_current = _previous;
    }
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

// Sources are not owned: one has to be removed before it is destroyed. Adding a source twice keeps
// one entry, so its items are collected once.
void RenderSystem::AddSource(IDrawItemSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) {
        _sources.push_back(source);
    }
}

void RenderSystem::RemoveSource(IDrawItemSource* source) {
    std::erase(_sources, source);
}

void RenderSystem::RenderFrame() {
    _cameras.clear();
    for (SceneCamera* camera : SceneCamera::Active()) {
        camera->SyncFromTransform();
        _cameras.push_back(&camera->Camera());
    }
    _items.clear();
    // Counted up before the sources run, so a claim they make with FrameIndex() carries the number
    // ClaimedFor is asked about below.
    ++_frame;
    for (IDrawItemSource* source : _sources) {
        source->CollectDrawItems(_items);
    }
    for (MeshRenderer* renderer : MeshRenderer::Active()) {
        if (renderer->ClaimedFor(_frame)) {
            continue;
        }
        Mesh* mesh = renderer->GetMesh();
        const Material* material = renderer->SharedMaterial();
        if (mesh == nullptr || material == nullptr) {
            continue;
        }
        DrawItem item;
        item.Mesh = mesh;
        item.Material = material;
        item.World = renderer->GetTransform().LocalToWorldMatrix();
        item.Layer = renderer->Object().Layer();
        item.SortingOrder = renderer->SortingOrder;
        _items.push_back(item);
    }
    int width = 0;
    int height = 0;
    _targetSize(width, height);
    _renderer.Render(_cameras, _items, width, height);
}

}  // namespace tessera::engine
