#pragma once
// The root of an interface: a rectangle of the design size (1920x1080 by default) that scales
// with the window's height, so the interface keeps its height and gains or loses width with the
// window's shape. Resizing the window lays it out again. The canvas settles the batched layout
// once a frame (the main loop's layout phase) and hands its graphics to the renderer in
// hierarchy order (later children on top), clipped by the rectangle masks above them. A camera
// set as its world camera is fitted to it: orthographic, one canvas unit per design pixel.
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/IDrawItemSource.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

class Camera;
class Graphic;
class MeshRenderer;
class SceneCamera;

class Canvas : public Component, public IDrawItemSource {
public:
    Canvas();
    ~Canvas() override;

    // The first canvas made that is not inside another; null when there is none.
    static Canvas* Main();

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    // Screen pixels per canvas unit.
    float ScaleFactor() const { return _scaleFactor; }
    Vector2Int ScreenSize() const { return _screenSize; }
    // The window's drawable size in pixels; the canvas follows the window by itself, tests and
    // tools set it directly.
    void SetScreenSize(int width, int height);

    // The canvas's layout rectangle.
    RectTransform& Rect() const;

    // Draws over canvases of a lower order.
    int SortingOrder = 0;
    // How far in front of the canvas its camera sits, in canvas units.
    float PlaneDistance = 500.0f;

    // The camera that draws the canvas and sees its events; fitted to it on every settle. A
    // scene camera (the UI camera on layer "UI") is fitted through its object's transform.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    void SetWorldCamera(SceneCamera* camera);
    void FitCamera(Camera& camera) const;

    // Settles the layout of every canvas and fits their cameras (the layout phase runs this).
    static void UpdateCanvases();

    // The canvas's graphics and meshes in draw order, each clipped by the masks above it. Meshes
    // under the canvas are claimed from the render system, which would draw them unclipped.
    void CollectDrawItems(std::vector<DrawItem>& items) override;
    // Walks the graphics of the canvas in draw order with the clip rectangle (screen pixels) in
    // force for each (null: none). The raycaster walks the same order backwards.
    template <class Visit>
    void ForEachGraphic(Visit&& visit) const;

    static void DeclareFields(FieldList<Canvas>& fields);

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;

private:
    struct Entry {
        engine::Graphic* Graphic;        // or
        engine::MeshRenderer* Renderer;  // a mesh inside the interface
        bool Clipped;
        RectInt Clip;
    };
    const std::vector<Entry>& Graphics() const;
    void Gather(const Transform& transform, bool clipped, const RectInt& clip) const;
    void ApplyScreenSize();
    void OnResized(int width, int height);
    void FitCameras();

    Vector2 _referenceResolution{1920.0f, 1080.0f};
    Vector2Int _screenSize{1920, 1080};
    float _scaleFactor = 1.0f;
    Camera* _camera = nullptr;
    SceneCamera* _sceneCamera = nullptr;
    bool _registered = false;
    Subscription _layoutPhase = 0;
    Subscription _resized = 0;
    mutable std::vector<Entry> _entries;
    mutable bool _entriesValid = false;
    mutable std::uint64_t _entriesRectVersion = 0;
    mutable std::uint64_t _entriesMeshVersion = 0;
};

template <class Visit>
void Canvas::ForEachGraphic(Visit&& visit) const {
    for (const Entry& entry : Graphics()) {
        if (entry.Graphic != nullptr) {
            visit(*entry.Graphic, entry.Clipped ? &entry.Clip : nullptr);
        }
    }
}

}  // namespace tessera::engine
