// The cost of one pointer event on a full puzzle screen: a canvas of 500 widgets (a side panel of
// handler-bearing rectangles behind one interface raycaster) and a board of 1,000 piece meshes of
// some 320 triangles each, every one with a mesh collider, seen by the board camera at 1280x720.
// Each iteration is one frame with one pointer event in it: the input update, the raycasts through
// every raycaster (all of them run: the panel's, then the board's, bounds first) and the delivery.
// Target: under 0.2 ms per event. The panel is measured twice (canvas:0, canvas:1): as plain
// rectangles behind a stand-in raycaster, which shows the event system's own cost, and as a real
// canvas of 500 images with buttons behind the canvas's own raycaster.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/input/ColliderRaycaster.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/MeshCollider.h"
#include "engine/input/TestInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRaycasters.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/input/FakeRaycaster.h"

using namespace tessera::engine;

namespace {

// A piece: a 2x2 cell with a round tab on every side, the face in the mesh's x-z plane, 0.06 thick.
std::unique_ptr<Mesh> PieceMesh() {
    std::vector<Vector2> outline;
    constexpr int kPerSide = 20;
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < kPerSide; ++i) {
            const float t = static_cast<float>(i) / kPerSide;
            Vector2 p(-1.0f + 2.0f * t, -1.0f);
            const float bump = std::abs(t - 0.5f) < 0.15f
                                   ? std::cos((t - 0.5f) / 0.15f * std::numbers::pi_v<float> / 2)
                                   : 0.0f;
            p.y -= 0.35f * bump;
            const float angle = side * std::numbers::pi_v<float> / 2;
            outline.emplace_back(p.x * std::cos(angle) - p.y * std::sin(angle),
                                 p.x * std::sin(angle) + p.y * std::cos(angle));
        }
    }
    std::vector<Vector3> positions{{0, 0.03f, 0}, {0, -0.03f, 0}};
    for (const Vector2 p : outline) {
        positions.emplace_back(p.x, 0.03f, p.y);
        positions.emplace_back(p.x, -0.03f, p.y);
    }
    std::vector<std::uint32_t> indices;
    const auto n = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = 2 + 2 * i;
        const std::uint32_t b = 2 + 2 * ((i + 1) % n);
        indices.insert(indices.end(), {0, a, b, 1, b + 1, a + 1, a, a + 1, b + 1, a, b + 1, b});
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// Follows the finger, as a dragged piece does.
class DraggedPiece : public Component,
                     public IPointerDownHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vector3(data.Delta / 72.0f, 0.0f));
    }
    void OnEndDrag(PointerEventData&) override {}
};

class Widget : public Component, public IPointerClickHandler, public IPointerDownHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++Clicks; }
    void OnPointerDown(PointerEventData&) override {}
    int Clicks = 0;
};

enum class Panel { Rectangles, Canvas };

struct PuzzleScreen {
    explicit PuzzleScreen(Panel panel = Panel::Rectangles) {
        input.SetScreenSize(1280, 720);
        camera.SetTargetSize(1280, 720);
        camera.OrthographicSize = 5.0f;
        camera.Position = {0, 0, -10};
        if (panel == Panel::Rectangles) {
            // The side panel: 500 widgets over x 0..400.
            for (int i = 0; i < 500; ++i) {
                SceneObject& widget = scene.CreateObject("Widget");
                widget.AddComponent<Widget>();
                canvas.Add(
                    {static_cast<float>(i % 10) * 40.0f, static_cast<float>(i / 10) * 14.4f, 38.0f, 13.0f},
                    widget);
            }
            events.AddRaycaster(canvas);
        } else {
            BuildCanvas();
        }
        // The board: 40 x 25 pieces, cells 0.3 units apart, right of the panel.
        for (int i = 0; i < 1000; ++i) {
            SceneObject& piece = scene.CreateObject("Piece");
            const int column = i % 40;
            const int row = i / 40;
            piece.GetTransform().SetLocalPosition(
                {-2.5f + column * 0.28f, -3.6f + row * 0.3f, -0.001f * static_cast<float>(i % 7)});
            piece.GetTransform().SetLocalEulerAngles({(i % 4) * 90.0f - 90.0f, -90.0f, 90.0f});
            piece.GetTransform().SetLocalScale(Vector3(0.15f));
            piece.AddComponent<MeshCollider>(mesh.get());
            piece.AddComponent<DraggedPiece>();
        }
        events.AddRaycaster(board);
    }

    // The same panel as a canvas (1920x1080 design, shown at 1280x720): 500 images with buttons.
    void BuildCanvas() {
        SceneObject& root = scene.CreateObject("Canvas");
        root.SetLayer("UI");
        auto& ui = root.AddComponent<Canvas>();
        ui.SetScreenSize(1280, 720);
        ui.SetWorldCamera(&uiCamera);
        uiCamera.SetTargetSize(1280, 720);
        root.AddComponent<GraphicRaycaster>();
        for (int i = 0; i < 500; ++i) {
            SceneObject& widget = scene.CreateObject("Widget", &root.GetTransform());
            widget.SetLayer("UI");
            auto& rect = widget.AddComponent<RectTransform>();
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0, 0});
            rect.SetAnchoredPosition(
                {static_cast<float>(i % 10) * 60.0f, static_cast<float>(i / 10) * 21.6f});
            rect.SetSizeDelta({57.0f, 19.5f});
            widget.AddComponent<Image>();
            widget.AddComponent<Button>();
        }
        Canvas::UpdateCanvases();
        AddCanvasRaycasters(events);
    }

    std::unique_ptr<Mesh> mesh = PieceMesh();
    Scene scene;
    Input input;
    EventSystem events{input};
    TestInput test{input, TestInput::Route::Direct};
    Camera camera;
    tessera::engine::test::FakeRaycaster canvas{10};
    Camera uiCamera;
    ColliderRaycaster board{camera};
};

// Seconds per pointer event, shown as a time.
benchmark::Counter PerEvent(int eventsPerIteration) {
    return benchmark::Counter(eventsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Frame(PuzzleScreen& screen) {
    screen.input.Update();
    screen.events.Process();
}

// A finger drags a piece to and fro across the board: every frame a move, a raycast and a drag.
void BM_DragOverBoard(benchmark::State& state) {
    PuzzleScreen screen(static_cast<Panel>(state.range(0)));
    screen.test.Down(0, {800, 360});
    Frame(screen);
    if (screen.events.FindPointer(0) == nullptr || screen.events.FindPointer(0)->PointerPress == nullptr) {
        state.SkipWithError("no piece under the finger");
        return;
    }
    screen.test.Move(0, {820, 360});  // past the drag threshold before the timing starts
    Frame(screen);
    float x = 820.0f;
    float step = 3.0f;
    for (auto _ : state) {
        x += step;
        if (x > 1200.0f || x < 500.0f) {
            step = -step;
        }
        screen.test.Move(0, {x, 360.0f + (x - 800.0f) * 0.2f});
        Frame(screen);
    }
    const PointerEventData* finger = screen.events.FindPointer(0);
    if (finger == nullptr || !finger->Dragging) {
        state.SkipWithError("the finger never dragged a piece");
    }
    state.counters["per_event"] = PerEvent(1);
}
BENCHMARK(BM_DragOverBoard)->ArgName("canvas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A finger moves over the widgets of the panel (a drag that found no drag handler).
void BM_MoveOverPanel(benchmark::State& state) {
    PuzzleScreen screen(static_cast<Panel>(state.range(0)));
    screen.test.Down(0, {20, 20});
    Frame(screen);
    float y = 20.0f;
    for (auto _ : state) {
        y = y > 700.0f ? 20.0f : y + 1.5f;
        screen.test.Move(0, {20.0f + y * 0.5f, y});
        Frame(screen);
    }
    state.counters["per_event"] = PerEvent(1);
}
BENCHMARK(BM_MoveOverPanel)->ArgName("canvas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Press and release on a piece: two frames, two pointer events.
void BM_TapOnBoard(benchmark::State& state) {
    PuzzleScreen screen(static_cast<Panel>(state.range(0)));
    float x = 600.0f;
    for (auto _ : state) {
        x = x > 1200.0f ? 600.0f : x + 7.0f;
        screen.test.Down(0, {x, 400});
        Frame(screen);
        screen.test.Up(0, {x, 400});
        Frame(screen);
    }
    state.counters["per_event"] = PerEvent(2);
}
BENCHMARK(BM_TapOnBoard)->ArgName("canvas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The hovering mouse over the board: one raycast through everything per frame.
void BM_HoverOverBoard(benchmark::State& state) {
    PuzzleScreen screen;
    float x = 500.0f;
    for (auto _ : state) {
        x = x > 1200.0f ? 500.0f : x + 2.0f;
        screen.test.Hover({x, 300});
        Frame(screen);
    }
    state.counters["per_event"] = PerEvent(1);
}
BENCHMARK(BM_HoverOverBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
