/*
 * Sizes an interface to the screen, keeps its camera fitted and turns its object tree into ordered
 * draw items. Activation hooks the canvas into the layout phase, the window's resize event and the
 * render system; deactivation undoes the layout and render hooks, while the resize hook stays
 * until destruction. Drawing and ForEachGraphic share one cached walk of the tree, rebuilt when a
 * version counter moves. A static list of canvases lets UpdateCanvases reach those that are
 * active.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"

namespace tessera::engine {

namespace {

// Built on first use, so it exists before the first canvas adds itself. It holds inactive canvases
// too, so users must check for that.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Set in Created and cleared when that canvas is destroyed. No existing canvas takes its place
// then; the next outermost one to be created does.
Canvas* g_main = nullptr;

}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& fields) {
    fields.Add("ReferenceResolution", &Canvas::_referenceResolution)
        .Add("SortingOrder", &Canvas::SortingOrder)
        .Add("PlaneDistance", &Canvas::PlaneDistance)
        .Add("WorldCamera", &Canvas::_sceneCamera);
}

Canvas::Canvas() {
    AllCanvases().push_back(this);
}

Canvas::~Canvas() {
    std::erase(AllCanvases(), this);
    if (g_main == this) {
        g_main = nullptr;
    }
    // The loop, window and render system may be gone before the canvas, so each hook is removed
    // only if it was taken and its owner still exists. The callbacks capture this and must not
    // outlive it.
    if (_layoutPhase != 0 && MainLoop::HasCurrent()) {
        MainLoop::Current().Off(FramePhase::Layout, _layoutPhase);
    }
    if (_resized != 0 && Window::Current() != nullptr) {
        Window::Current()->EventResized.Remove(_resized);
    }
    if (_registered && RenderSystem::Current() != nullptr) {
        RenderSystem::Current()->RemoveSource(this);
    }
}

Canvas* Canvas::Main() {
    return g_main;
}

RectTransform& Canvas::Rect() const {
    RectTransform* rect = RectTransform::Of(Object());
    if (rect == nullptr) {
        throw std::logic_error("Canvas::Rect(): the canvas \"" + Object().Name + "\" has no RectTransform");
    }
    return *rect;
}

void Canvas::Created() {
    // Has to come first: ApplyScreenSize below calls Rect(), which throws without a RectTransform.
    if (RectTransform::Of(Object()) == nullptr) {
        Object().AddComponent<RectTransform>();
    }
    const Transform* parent = GetTransform().Parent();
    if (g_main == nullptr &&
        (parent == nullptr || parent->Object().GetComponentInParent<Canvas>(true) == nullptr)) {
        g_main = this;
    }
    if (const Window* window = Window::Current()) {
        _screenSize = {window->Width(), window->Height()};
    } else {
        // Without a window the design size stands in for the screen, which gives a scale factor of
        // 1.
        _screenSize = {static_cast<int>(_referenceResolution.x), static_cast<int>(_referenceResolution.y)};
    }
    ApplyScreenSize();
}

void Canvas::Activated() {
    // Whichever canvas runs first settles the layout of all of them; each then fits its camera.
    if (MainLoop::HasCurrent() && _layoutPhase == 0) {
        _layoutPhase = MainLoop::Current().On(FramePhase::Layout, [this] {
            LayoutRebuilder::Settle();
            FitCameras();
        });
    }
    // Deactivated leaves this subscription in place, so an inactive canvas still follows the
    // window's size and the check finds it already set on the next activation.
    if (Window* window = Window::Current(); window != nullptr && _resized == 0) {
        _resized = window->EventResized.Add([this](int width, int height) { OnResized(width, height); });
    }
    if (RenderSystem* renderer = RenderSystem::Current()) {
        renderer->AddSource(this);
        _registered = true;
    }
}

void Canvas::Deactivated() {
    if (_layoutPhase != 0 && MainLoop::HasCurrent()) {
        MainLoop::Current().Off(FramePhase::Layout, _layoutPhase);
    }
    // Back to zero so that the next activation subscribes again.
    _layoutPhase = 0;
    if (_registered && RenderSystem::Current() != nullptr) {
        RenderSystem::Current()->RemoveSource(this);
    }
    _registered = false;
}

void Canvas::OnResized(int width, int height) {
    SetScreenSize(width, height);
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    ApplyScreenSize();
}

void Canvas::SetScreenSize(int width, int height) {
    // At least one pixel each way: a height of zero would make the scale factor zero, and
    // ApplyScreenSize divides by it.
    _screenSize = {std::max(width, 1), std::max(height, 1)};
    ApplyScreenSize();
}

// Only the height sets the scale. A 1600x1200 screen with a 1920x1080 reference gives 1200 / 1080
// = 1.11, so the rectangle is 1440 wide and 1080 high. The reference height must not be zero.
void Canvas::ApplyScreenSize() {
    _scaleFactor = static_cast<float>(_screenSize.y) / _referenceResolution.y;
    RectTransform& rect = Rect();
    // With both anchors at one point, the size delta below is the full size of the rectangle.
    rect._anchorMin = rect._anchorMax = rect._pivot = Vector2(0.5f);
    rect._anchoredPosition = Vector2(0.0f);
    rect.SetSizeDelta({static_cast<float>(_screenSize.x) / _scaleFactor, _referenceResolution.y});
    FitCameras();
}

// Each setter clears the other pointer; if both were set, the scene camera would win.
Camera* Canvas::WorldCamera() const {
    return _sceneCamera != nullptr ? &_sceneCamera->Camera() : _camera;
}

void Canvas::SetWorldCamera(Camera* camera) {
    _camera = camera;
    _sceneCamera = nullptr;
    FitCameras();
}

void Canvas::SetWorldCamera(SceneCamera* camera) {
    _sceneCamera = camera;
    _camera = nullptr;
    FitCameras();
}

void Canvas::FitCameras() {
    if (_sceneCamera != nullptr) {
        // The render pass places a scene camera from its transform: move the transform.
        FitCamera(_sceneCamera->Camera());
        _sceneCamera->GetTransform().SetPosition(_sceneCamera->Camera().Position);
        _sceneCamera->GetTransform().SetRotation(_sceneCamera->Camera().Rotation);
    } else if (_camera != nullptr) {
        FitCamera(*_camera);
    }
}

void Canvas::FitCamera(Camera& camera) const {
    const Transform& transform = GetTransform();
    // The orthographic size is half the visible height: 540 for a canvas 1080 high at scale 1.
    camera.OrthographicSize = Rect().Height() * 0.5f * transform.LossyScale().y;
    camera.Rotation = transform.Rotation();
    camera.Position = transform.Position() - transform.Forward() * PlaneDistance;
    camera.NearClipPlane = 0.1f;
    // Puts the canvas plane about midway in the depth range: with a distance of 500 the far plane
    // is at 1000, leaving room for meshes offset to either side.
    camera.FarClipPlane = PlaneDistance * 2.0f;
}

void Canvas::UpdateCanvases() {
    LayoutRebuilder::Settle();
    for (Canvas* canvas : AllCanvases()) {
        if (canvas->IsActiveAndEnabled()) {
            canvas->FitCameras();
        }
    }
}

// Returns the cached list itself. The next rebuild clears and refills it, so callers must not keep
// the reference or pointers to its clips.
const std::vector<Canvas::Entry>& Canvas::Graphics() const {
    // Raycasts and the draw pass ask many times a frame; the tree only changes now and then.
    const std::uint64_t rectVersion = RectTransform::TreeVersion();
    const std::uint64_t meshVersion = MeshRenderer::ActiveVersion();
    if (_entriesValid && rectVersion == _entriesRectVersion && meshVersion == _entriesMeshVersion) {
        return _entries;
    }
    _entries.clear();
    Gather(GetTransform(), false, {});
    _entriesValid = true;
    _entriesRectVersion = rectVersion;
    _entriesMeshVersion = meshVersion;
    return _entries;
}

// Walks depth first, a parent before its children and siblings in order, which gives the draw
// order. An inactive object drops its whole subtree. The clip has meaning only while clipped is
// true.
void Canvas::Gather(const Transform& transform, bool clipped, const RectInt& clip) const {
    const SceneObject& object = transform.Object();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    RectInt childClip = clip;
    bool childClipped = clipped;
    // Masks get a pass of their own before anything is added, so the order of components on the
    // object does not matter. Nested masks intersect: spans 0 to 100 and 50 to 150 leave 50 to
    // 100.
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* mask = dynamic_cast<RectMask*>(&component)) {
            const RectInt own = mask->ScreenRect(WorldCamera());
            childClip = childClipped ? RectInt::Intersect(childClip, own) : own;
            childClipped = true;
        }
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        // A mask clips its own object's graphic too (a viewport's background).
        if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
            _entries.push_back({graphic, nullptr, childClipped, childClip});
        } else if (auto* renderer = dynamic_cast<MeshRenderer*>(&component)) {
            _entries.push_back({nullptr, renderer, childClipped, childClip});
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        const Transform& child = *transform.GetChild(i);
        if (child.Object().GetComponent<Canvas>() != nullptr) {
            continue;  // a nested canvas draws itself
        }
        Gather(child, childClipped, childClip);
    }
}

void Canvas::CollectDrawItems(std::vector<DrawItem>& items) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Each canvas's items take one band of the draw order, so that every item of a canvas in front
    // sorts after every item of one behind: a band of 2^16 items for each sorting order of the
    // 16-bit range canvases use, which keeps the whole range inside an int.
    constexpr int OrderBand = 1 << 16;
    // Order 2 starts at 131072. The lowest band starts at -32768 * 65536 = -2147483648 and the
    // highest ends at 32767 * 65536 + 65535 = 2147483647, exactly the limits of a 32-bit int;
    // without the clamp the product could overflow.
    int order = std::clamp(SortingOrder, -32768, 32767) * OrderBand;
    const RenderSystem* renderSystem = RenderSystem::Current();
    for (const Entry& entry : Graphics()) {
        const RectInt* clip = entry.Clipped ? &entry.Clip : nullptr;
        if (entry.Graphic != nullptr) {
            entry.Graphic->AddDrawItems(items, order++, clip);
            continue;
        }
        MeshRenderer& renderer = *entry.Renderer;
        if (renderSystem != nullptr) {
            // The claim carries the current frame's index, so it is renewed at each collection.
            renderer.ClaimForFrame(renderSystem->FrameIndex());
        }
        DrawItem item;
        item.Mesh = renderer.GetMesh();
        item.Material = renderer.SharedMaterial();
        // Skipped before order++ below, so an incomplete renderer uses up no place in the band.
        if (item.Mesh == nullptr || item.Material == nullptr) {
            continue;
        }
        // Opaque meshes meet by depth (z offsets decide which overlapping tab is in front);
        // blended ones take their place in the canvas's order.
        item.World = renderer.GetTransform().LocalToWorldMatrix();
        item.Layer = renderer.Object().Layer();
        item.SortingOrder = order++;
        if (clip != nullptr) {
            item.Clipped = true;
            item.Clip = *clip;
        }
        items.push_back(item);
    }
}

}  // namespace tessera::engine
