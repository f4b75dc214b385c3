// A board of N real pieces (a generated structure, the piece template: its view, the catalogue's
// meshes, one material each, a mesh collider) on the recording device, fully zoomed out so that
// every piece is in view:
// - BM_BoardFrame: the engine's CPU per frame (the scene walk of the per-frame pass, the render
//   system's draw list and the device calls, and the pointer dispatch of a finger moving over the
//   board through the board's grid raycaster): ms per frame, microseconds per piece (targets:
//   under 4 ms at 10,000, under 1 us per piece), draw calls per frame.
// - BM_BoardDragEvent: one drag event: the raycast under the finger and the piece's move.
// - BM_BuildPuzzle: building the puzzle: structure, piece models, views in their cells.
// - BM_SaveBoard: a save's main-thread cost: the record of every piece, its JSON and its write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CoreComponents.h"
#include "core/save/JsonCodec.h"
#include "core/save/PuzzleGameSaveService.h"
#include "engine/prefs/PreferenceStore.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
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
#include "levels/LevelModel.h"
#include "puzzle/PuzzleComponents.h"
#include "puzzle/board/PieceGridRaycaster.h"
#include "puzzle/board/PuzzleBoardRecord.h"
#include "puzzle/board/PuzzleCollection.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/PuzzleKernelFixture.h"
#include "tests/support/ScratchDataDirectory.h"

using namespace tessera;

namespace {

using engine::Vector2;
using engine::Vector3;

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The board world: services, loop, render system on the recording device, input and events, the
// board camera framing a square grid, and the piece collection with the board's raycaster.
struct Board {
    Board(int columns, int rows) : Columns(columns), Rows(rows) {
        engine::RegisterComponents(Types);
        core::RegisterComponents(Types);
        puzzle::RegisterComponents(Types);
        Kernel.Start();
        Scene.Attach(Loop, &Kernel.Cache);
        Kernel.Container().BindStageSingle<core::SceneObjectManager>();
        Kernel.Container().BindSingle<core::SceneObjectPool>();
        Device.Recording = true;
        engine::SceneObject& cameraObject = Scene.CreateObject("BoardCamera");
        cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -1100.0f});
        auto& sceneCamera = cameraObject.AddComponent<engine::SceneCamera>();
        Camera = &sceneCamera.Camera();
        Camera->OrthographicSize = static_cast<float>(std::max(Columns, Rows)) + 1.0f;
        Camera->FarClipPlane = 1200.0f;
        Camera->SetTargetSize(1280, 720);
        engine::SceneObject& container = Scene.CreateObject("Pieces");
        Pieces.SetRoot(&container.GetTransform());
        Pieces.Provider().SetBlueprint(engine::SceneTemplate::Load("Blueprints/Scenes/Puzzle/PuzzleItem"));
        Raycaster = std::make_unique<puzzle::PieceGridRaycaster>(*Camera, Pieces, Vector2(2.0f));
        Events.AddRaycaster(*Raycaster);
        Def.Id = "bench";
        Positions.Init(Kernel.Items->PuzzleCeilWordSize2());
    }
    ~Board() {
        Pieces.Clear();
        Events.RemoveRaycaster(*Raycaster);
    }

    // A new structure and every piece in its cell, one in three loose in front of it.
    void Build() {
        Model = std::make_unique<puzzle::PuzzleModel>(Level, puzzle::Difficult::Easy,
                                                      engine::Vector2Int(Columns, Rows));
        Positions.SetPuzzle(Model.get());
        const Vector2 size(static_cast<float>(Columns), static_cast<float>(Rows));
        int k = 1;
        for (const puzzle::PuzzleStructItem& item : *Model->Struct.ItemPresets) {
            auto* view = Pieces.Add(std::make_unique<puzzle::PuzzleItemModel>(item, size, &Picture));
            Vector3 place(2.0f * static_cast<float>(item.Position.x) - static_cast<float>(Columns) + 1.0f,
                          2.0f * static_cast<float>(item.Position.y) - static_cast<float>(Rows) + 1.0f, 0.0f);
            if ((item.Position.x + item.Position.y) % 3 == 0) {
                place += Vector3(0.7f, 0.4f, -0.1f * static_cast<float>(k++));
            } else {
                view->OnPlace = true;
            }
            view->GetTransform().SetLocalPosition(place);
        }
    }

    int Columns;
    int Rows;
    int Count() const { return Columns * Rows; }
    engine::ComponentTypeRegistry Types;
    puzzle::tests::PuzzleKernelFixture Kernel;
    engine::MainLoop Loop{[] {
        engine::MainLoopOptions options;
        options.FixedFrameStep = 1.0f / 60.0f;
        return options;
    }()};
    engine::Scene Scene;
    engine::NullRenderDevice Device;
    engine::RenderSystem Render{Loop, Device, [](int& w, int& h) {
                                    w = 1280;
                                    h = 720;
                                }};
    engine::Input Input{Loop};
    engine::EventSystem Events{Loop, Input};
    engine::Camera* Camera = nullptr;
    engine::Texture PictureTexture{4, 4, std::vector<std::uint8_t>(64, 180)};
    engine::Sprite Picture{&PictureTexture};
    puzzle::PuzzleCollection Pieces;
    std::unique_ptr<puzzle::PieceGridRaycaster> Raycaster;
    core::LevelDef Def;
    core::LevelState State{"bench", false, false};
    levels::LevelModel Level{Def, &State};
    std::unique_ptr<puzzle::PuzzleModel> Model;
    puzzle::PuzzlePositionController Positions;
};

void BM_BoardFrame(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int pieces = board.Count();
    board.Build();
    // A finger held down and moving in small circles over the board: each frame raycasts it.
    engine::TestInput finger(board.Input, engine::TestInput::Route::Direct);
    finger.Down(0, {640.0f, 360.0f});
    board.Loop.RunFrame();
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        finger.Move(0, {640.0f + static_cast<float>(frame % 7) * 3.0f, 360.0f + static_cast<float>(frame % 5) * 3.0f});
        board.Loop.RunFrame();
    }
    const double ms =
        Millis(std::chrono::steady_clock::now() - start) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["ms_per_frame"] = ms;
    state.counters["us_per_piece"] = ms * 1000.0 / static_cast<double>(pieces);
    state.counters["draw_calls"] = board.Render.LastFrame().DrawCalls;
    state.counters["visible"] = board.Render.LastFrame().Visible;
    finger.Up(0);
    board.Loop.RunFrame();
}

void BM_BoardDragEvent(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    board.Build();
    board.Loop.RunFrame();
    puzzle::PuzzleItemViewModel* dragged = *board.Pieces.begin();
    engine::PointerEventData data;
    std::vector<engine::RaycastResult> results;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        data.Position = {640.0f + static_cast<float>(frame % 9) * 2.0f, 360.0f + static_cast<float>(frame % 4) * 2.0f};
        results.clear();
        board.Events.RaycastAll(data, results);
        const Vector3 p = dragged->GetTransform().LocalPosition();
        dragged->GetTransform().SetLocalPosition(p + Vector3(frame % 2 == 0 ? 0.01f : -0.01f, 0.0f, 0.0f));
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["candidates"] = board.Raycaster->LastCandidates();
}

void BM_BuildPuzzle(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        board.Build();
        state.PauseTiming();
        board.Pieces.Clear();
        state.ResumeTiming();
    }
}

void BM_SaveBoard(benchmark::State& state) {
    tessera::tests::ScratchDataDirectory data;
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    board.Build();
    auto& container = board.Kernel.Container();
    container.BindSingle<core::PuzzleGameSaveService>();
    auto* saves = container.BindSingle<puzzle::PuzzleSaveService>().Object();
    container.Initialize<puzzle::PuzzleSaveService>();
    for (auto _ : state) {
        // What the board's Save does: the record of every piece, then the service writes the list.
        auto record = puzzle::PuzzleBoardRecord::Make(*board.Model, board.Pieces, board.Positions, false);
        saves->Save(std::move(record));
    }
    // Where a save's time goes: the record's JSON text, and its write to the preference store.
    const auto& list = board.Kernel.Container().Resolve<core::PuzzleGameSaveService>()->PuzzleStates().Data();
    const auto jsonStart = std::chrono::steady_clock::now();
    const std::string text = core::ToJsonText(list);
    const auto writeStart = std::chrono::steady_clock::now();
    engine::PreferenceStore::Default().SetString("PuzzleStates", text);
    const auto end = std::chrono::steady_clock::now();
    state.counters["json_ms"] = Millis(writeStart - jsonStart);
    state.counters["write_ms"] = Millis(end - writeStart);
    state.counters["json_kb"] = static_cast<double>(text.size()) / 1024.0;
}

}  // namespace

// Grids: 10x10, Hard's 12x9, about 1,000 (40x25) and 10,000 (100x100) pieces.
#define TESSERA_BOARD_SIZES ->Args({10, 10})->Args({12, 9})->Args({40, 25})->Args({100, 100})
BENCHMARK(BM_BoardFrame) TESSERA_BOARD_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardDragEvent) TESSERA_BOARD_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPuzzle) TESSERA_BOARD_SIZES->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveBoard) TESSERA_BOARD_SIZES->Unit(benchmark::kMillisecond);
