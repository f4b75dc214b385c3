// The engine's CPU cost per frame of a board of N real pieces (the piece template: its view, the
// catalogue's meshes, one material each, a mesh collider) on the recording device: the scene walk
// of the per-frame pass, the render system's draw list and the device calls, and the pointer
// dispatch of a finger moving over the board through the board camera's collider raycaster. The
// figure is microseconds per piece per frame (target: under 1, flat from 100 to 10,000 pieces).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CoreComponents.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/input/ColliderRaycaster.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/EngineComponents.h"
#include "puzzle/PuzzleComponents.h"
#include "puzzle/board/PuzzleCollection.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

using namespace tessera;

namespace {

void BM_BoardFrame(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    engine::ComponentTypeRegistry types;
    engine::RegisterComponents(types);
    core::RegisterComponents(types);
    puzzle::RegisterComponents(types);
    puzzle::tests::PuzzleKernelFixture kernel;
    kernel.Start();
    engine::MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    engine::MainLoop loop(options);
    engine::Scene scene;
    scene.Attach(loop, &kernel.Cache);
    kernel.Container().BindStageSingle<core::SceneObjectManager>();
    kernel.Container().BindSingle<core::SceneObjectPool>();
    engine::NullRenderDevice device;
    device.Recording = true;
    engine::RenderSystem render(loop, device, [](int& w, int& h) {
        w = 1280;
        h = 720;
    });
    engine::Input input(loop);
    engine::EventSystem events(loop, input);

    // A square board of cells 2 units apart, the camera framing all of it.
    int side = 1;
    while (side * side < pieces) {
        ++side;
    }
    engine::SceneObject& cameraObject = scene.CreateObject("BoardCamera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -1100.0f});
    auto& sceneCamera = cameraObject.AddComponent<engine::SceneCamera>();
    sceneCamera.Camera().OrthographicSize = static_cast<float>(side) + 1.0f;
    sceneCamera.Camera().FarClipPlane = 1200.0f;
    engine::ColliderRaycaster raycaster(sceneCamera.Camera());
    events.AddRaycaster(raycaster);

    engine::Texture pictureTexture(4, 4, std::vector<std::uint8_t>(64, 180));
    engine::Sprite picture(&pictureTexture);
    engine::SceneObject& container = scene.CreateObject("Pieces");
    puzzle::PuzzleCollection collection;
    collection.SetRoot(&container.GetTransform());
    collection.Provider().SetBlueprint(engine::SceneTemplate::Load("Blueprints/Scenes/Puzzle/PuzzleItem"));
    const auto& types0 = kernel.Items->PuzzleItemTypes();
    for (int i = 0; i < pieces; ++i) {
        const puzzle::PuzzleItemType& type = types0[static_cast<std::size_t>(i) % types0.size()];
        const engine::Vector2Int cell{i % side, i / side};
        auto* view = collection.Add(std::make_unique<puzzle::PuzzleItemModel>(
            puzzle::PuzzleStructItem{type.Key(), cell},
            engine::Vector2(static_cast<float>(side), static_cast<float>(side)), &picture));
        view->GetTransform().SetLocalPosition(
            {2.0f * static_cast<float>(cell.x) - static_cast<float>(side) + 1.0f,
             2.0f * static_cast<float>(cell.y) - static_cast<float>(side) + 1.0f,
             -0.1f * static_cast<float>(i + 1)});
    }

    // A finger held down and moving in small circles over the board: each frame raycasts it.
    engine::TestInput finger(input, engine::TestInput::Route::Direct);
    finger.Down(0, {640.0f, 360.0f});
    loop.RunFrame();
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        finger.Move(0, {640.0f + static_cast<float>(frame % 7) * 3.0f,
                        360.0f + static_cast<float>(frame % 5) * 3.0f});
        loop.RunFrame();
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.counters["us_per_piece"] = micros /
                                     static_cast<double>(std::max<std::int64_t>(1, state.iterations())) /
                                     static_cast<double>(pieces);
    state.counters["draw_calls"] = render.LastFrame().DrawCalls;
    finger.Up(0);
    loop.RunFrame();
    collection.Clear();
    events.RemoveRaycaster(raycaster);
}

}  // namespace

BENCHMARK(BM_BoardFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
