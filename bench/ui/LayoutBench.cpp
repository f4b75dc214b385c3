// The interface's CPU cost per frame on a canvas of 500 widgets: a scroll view whose content
// (vertical layout, fitted to its children) holds 100 rows, each a horizontal layout of an
// icon, a label and three buttons' images. A frame is the layout pass plus the canvas's draw
// list. "Steady": nothing changed since the last frame (target under 1 ms). "AllChanged": every
// widget's preferred size changed since the last frame (target under 3 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

using namespace tessera::engine;

namespace {

constexpr int Rows = 100;
constexpr int WidgetsPerRow = 5;

// Builds the whole widget tree once in the constructor, so a benchmark's loop times only Frame()
// and, where used, ChangeEveryWidget(). The components belong to the scene; this class keeps plain
// pointers to the ones it touches again.
class WidgetCanvas {
public:
    WidgetCanvas() {
        SceneObject& canvasObject = _scene.CreateObject("Canvas");
        canvasObject.SetLayer("UI");
        _canvas = &canvasObject.AddComponent<Canvas>();
        _canvas->SetScreenSize(1920, 1080);
        _camera.SetTargetSize(1920, 1080);
        _canvas->SetWorldCamera(&_camera);

        RectTransform& viewport = Add("Scroll", _canvas->Rect());
        viewport.SetSizeDelta({1200, 900});
        viewport.Object().AddComponent<Image>();
        viewport.Object().AddComponent<RectMask>();
        RectTransform& content = Add("Content", viewport);
        // Anchored across the viewport's full top edge with the pivot at the top: the width
        // follows the viewport, and the height set by the fitter grows downwards from there.
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 0});
        auto& list = content.Object().AddComponent<VerticalLayoutGroup>();
        list.SetSpacing(8);
        list.SetChildControlHeight(true);
        list.SetChildControlWidth(true);
        list.SetChildForceExpandWidth(true);
        content.Object().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        viewport.Object().AddComponent<ScrollView>().SetContent(&content);

        for (int row = 0; row < Rows; ++row) {
            RectTransform& line = Add("Row", content);
            auto& layout = line.Object().AddComponent<HorizontalLayoutGroup>();
            layout.SetSpacing(10);
            layout.SetChildControlWidth(true);
            layout.SetChildControlHeight(true);
            for (int i = 0; i < WidgetsPerRow; ++i) {
                RectTransform& widget = Add("Widget", line);
                widget.Object().AddComponent<Image>();
                auto& element = widget.Object().AddComponent<LayoutElement>();
                // The five widgets of a row ask for 100, 120, 140, 160 and 180, so with four gaps
                // of 10 a row needs 740 of the 1200 available. At 60 high, 100 rows and 99 gaps of
                // 8 come to 6792, far more than the 900 the viewport shows.
                element.SetPreferredWidth(100.0f + 20.0f * static_cast<float>(i));
                element.SetPreferredHeight(60.0f);
                _elements.push_back(&element);
            }
        }
        // The first frame lays out the new tree and grows the item buffer, so it runs here,
        // outside the timed loop.
        Frame();
    }

    void ChangeEveryWidget() {
        _flip = !_flip;
        // Alternates between two heights so that each call is a real change. The widgets are built
        // at 60, so the first call sets 64, the next 60 again.
        const float height = _flip ? 64.0f : 60.0f;
        for (LayoutElement* element : _elements) {
            element->SetPreferredHeight(height);
        }
    }

    void Frame() {
        // Layout goes first, since the draw list has to be collected from the rectangles this pass
        // settles.
        Canvas::UpdateCanvases();
        // Clearing keeps the vector's capacity, so later frames of a similar size reuse its
        // memory.
        _items.clear();
        _canvas->CollectDrawItems(_items);
    }

    std::size_t Items() const { return _items.size(); }

private:
    RectTransform& Add(const char* name, RectTransform& parent) {
        SceneObject& object = _scene.CreateObject(name, &parent.GetTransform());
        object.SetLayer("UI");
        return object.AddComponent<RectTransform>();
    }

    Scene _scene;
    Camera _camera;
    Canvas* _canvas = nullptr;
    std::vector<LayoutElement*> _elements;
    std::vector<DrawItem> _items;
    bool _flip = false;
};

void BM_UiFrameSteady(benchmark::State& state) {
    WidgetCanvas canvas;
    for (auto _ : state) {
        canvas.Frame();
    }
    // Counts the leaf widgets only (500); the rows, the content and the viewport come on top of
    // that.
    state.counters["widgets"] = Rows * WidgetsPerRow;
    state.counters["drawItems"] = static_cast<double>(canvas.Items());
}
BENCHMARK(BM_UiFrameSteady)->Unit(benchmark::kMillisecond);

void BM_UiFrameAllChanged(benchmark::State& state) {
    WidgetCanvas canvas;
    for (auto _ : state) {
        // Inside the timed loop, so the result includes the 500 setter calls as well as the frame
        // they cause.
        canvas.ChangeEveryWidget();
        canvas.Frame();
    }
    state.counters["widgets"] = Rows * WidgetsPerRow;
    state.counters["drawItems"] = static_cast<double>(canvas.Items());
}
BENCHMARK(BM_UiFrameAllChanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
