#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"

namespace tessera::engine {

TESSERA_REGISTER_COMPONENT(Canvas)

namespace {

std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Canvas* g_main = nullptr;

}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& fields) {
    fields.Add("ReferenceResolution", &Canvas::_referenceResolution)
        .Add("SortingOrder", &Canvas::SortingOrder)
        .Add("PlaneDistance", &Canvas::PlaneDistance);
}

Canvas::Canvas() {
    AllCanvases().push_back(this);
}

Canvas::~Canvas() {
    std::erase(AllCanvases(), this);
    if (g_main == this) {
        g_main = nullptr;
    }
    if (_layoutPhase != 0 && MainLoop::HasCurrent()) {
        MainLoop::Current().Off(FramePhase::Layout, _layoutPhase);
    }
    if (_resized != 0 && Window::Current() != nullptr) {
        Window::Current()->EventResized.Remove(_resized);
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
    if (RectTransform::Of(Object()) == nullptr) {
        Object().AddComponent<RectTransform>();
    }
    const Transform* parent = GetTransform().Parent();
    if (g_main == nullptr && (parent == nullptr || parent->Object().GetComponentInParent<Canvas>(true) == nullptr)) {
        g_main = this;
    }
    if (const Window* window = Window::Current()) {
        _screenSize = {window->Width(), window->Height()};
    } else {
        _screenSize = {static_cast<int>(_referenceResolution.x), static_cast<int>(_referenceResolution.y)};
    }
    ApplyScreenSize();
}

void Canvas::Activated() {
    // The first active canvas takes the frame's layout pass for all of them.
    if (MainLoop::HasCurrent() && _layoutPhase == 0) {
        _layoutPhase = MainLoop::Current().On(FramePhase::Layout, [] { UpdateCanvases(); });
    }
    if (Window* window = Window::Current(); window != nullptr && _resized == 0) {
        _resized = window->EventResized.Add([this](int width, int height) { OnResized(width, height); });
    }
}

void Canvas::Deactivated() {
    if (_layoutPhase != 0 && MainLoop::HasCurrent()) {
        MainLoop::Current().Off(FramePhase::Layout, _layoutPhase);
    }
    _layoutPhase = 0;
}

void Canvas::OnResized(int width, int height) {
    SetScreenSize(width, height);
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    ApplyScreenSize();
}

void Canvas::SetScreenSize(int width, int height) {
    _screenSize = {std::max(width, 1), std::max(height, 1)};
    ApplyScreenSize();
}

void Canvas::ApplyScreenSize() {
    _scaleFactor = static_cast<float>(_screenSize.y) / _referenceResolution.y;
    RectTransform& rect = Rect();
    rect._anchorMin = rect._anchorMax = rect._pivot = Vector2(0.5f);
    rect._anchoredPosition = Vector2(0.0f);
    rect.SetSizeDelta({static_cast<float>(_screenSize.x) / _scaleFactor, _referenceResolution.y});
    if (_camera != nullptr) {
        FitCamera(*_camera);
    }
}

void Canvas::SetWorldCamera(Camera* camera) {
    _camera = camera;
    if (_camera != nullptr) {
        FitCamera(*_camera);
    }
}

void Canvas::FitCamera(Camera& camera) const {
    const Transform& transform = GetTransform();
    camera.OrthographicSize = Rect().Height() * 0.5f * transform.LossyScale().y;
    camera.Rotation = transform.Rotation();
    camera.Position = transform.Position() - transform.Forward() * PlaneDistance;
    camera.NearClipPlane = 0.1f;
    camera.FarClipPlane = PlaneDistance * 2.0f;
}

void Canvas::UpdateCanvases() {
    LayoutRebuilder::Settle();
    for (Canvas* canvas : AllCanvases()) {
        if (canvas->_camera != nullptr && canvas->IsActiveAndEnabled()) {
            canvas->FitCamera(*canvas->_camera);
        }
    }
}

const std::vector<Canvas::Entry>& Canvas::Graphics() const {
    _entries.clear();
    Gather(GetTransform(), false, {});
    return _entries;
}

void Canvas::Gather(const Transform& transform, bool clipped, const RectInt& clip) const {
    const SceneObject& object = transform.Object();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    RectInt childClip = clip;
    bool childClipped = clipped;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* mask = dynamic_cast<RectMask*>(&component); mask != nullptr && _camera != nullptr) {
            const RectInt own = mask->ScreenRect(*_camera);
            childClip = childClipped ? RectInt::Intersect(childClip, own) : own;
            childClipped = true;
        }
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (auto* graphic = dynamic_cast<Graphic*>(&component); graphic != nullptr && graphic->IsActiveAndEnabled()) {
            // A mask clips its own object's graphic too (a viewport's background).
            _entries.push_back({graphic, childClipped, childClip});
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
    int order = SortingOrder * (1 << 20);
    for (const Entry& entry : Graphics()) {
        entry.Graphic->AddDrawItems(items, order++, entry.Clipped ? &entry.Clip : nullptr);
    }
}

}  // namespace tessera::engine
