// A board of N pieces through the piece shader on headless GL (a software renderer on the
// recording machine), fully zoomed out at 1280x720: the frame time with the board's batching, the
// same without it, and the floor: the very same triangles, moved into place beforehand, in one
// mesh drawn by one call. The figure is the batched frame as a ratio to that floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Window.h"
#include "levels/LevelModel.h"
#include "puzzle/model/PieceViewRotation.h"
#include "puzzle/model/PuzzleItemModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

using namespace tessera;

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int Width = 1280;
constexpr int Height = 720;

engine::WindowOptions Options() {
    engine::WindowOptions options;
    options.Width = Width;
    options.Height = Height;
    options.Headless = true;
    options.VSync = false;
    return options;
}

std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> rgba(512 * 512 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>((i * 37) % 251);
    }
    return rgba;
}

struct GlBoard {
    GlBoard(int columns, int rows) {
        Kernel.Start();
        Def.Id = "gl-bench";
        Model = std::make_unique<puzzle::PuzzleModel>(Level, puzzle::Difficult::Easy, engine::Vector2Int(columns, rows));
        Camera.OrthographicSize = static_cast<float>(rows) + 1.0f;
        Camera.Position = {0.0f, 0.0f, -10.0f};
        Camera.BackgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
        const Vector2 size(static_cast<float>(columns), static_cast<float>(rows));
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<Vector2> texCoords;
        std::vector<std::uint32_t> indices;
        for (const puzzle::PuzzleStructItem& item : *Model->Struct.ItemPresets) {
            Models.push_back(std::make_unique<puzzle::PuzzleItemModel>(item, size, nullptr));
            const puzzle::PuzzleItemType* type = Models.back()->PuzzleItemType();
            engine::Mesh* pieceMesh = type != nullptr ? type->Mesh() : nullptr;
            if (pieceMesh == nullptr) {
                throw std::runtime_error("a piece without a mesh");
            }
            const int r = type->Rotation();
            auto material = std::make_unique<engine::Material>(Shader.get());
            material->SetTexture("_MainTex", &Texture);
            material->SetFloat("_Angle", static_cast<float>(r) * 1.5707964f);
            material->SetFloat("_TexScale", 0.5f);
            material->SetVector("_Tiling", {1.0f / size.x, 1.0f / size.y, 0.0f, 0.0f});
            material->SetVector("_Offset", {static_cast<float>(item.Position.x), static_cast<float>(item.Position.y), 0.0f, 0.0f});
            const Vector3 place(2.0f * static_cast<float>(item.Position.x) - size.x + 1.0f,
                                2.0f * static_cast<float>(item.Position.y) - size.y + 1.0f, 0.0f);
            const engine::Matrix4x4 world = glm::translate(engine::Matrix4x4(1.0f), place) *
                                            glm::mat4_cast(puzzle::PieceViewRotation::Rotation(r));
            Items.push_back({pieceMesh, material.get(), world});
            Materials.push_back(std::move(material));
            // The floor's mesh: the same triangles, already in place.
            const engine::Mesh& mesh = *pieceMesh;
            const auto first = static_cast<std::uint32_t>(positions.size());
            for (std::size_t v = 0; v < mesh.Positions().size(); ++v) {
                positions.push_back(Vector3(world * engine::Vector4(mesh.Positions()[v], 1.0f)));
                normals.push_back(mesh.Normals().empty() ? Vector3(0.0f, 0.0f, -1.0f) : mesh.Normals()[v]);
                texCoords.push_back(mesh.TexCoords().empty() ? Vector2(0.0f) : mesh.TexCoords()[v]);
            }
            for (std::uint32_t index : mesh.Indices()) {
                indices.push_back(first + index);
            }
        }
        Merged.SetPositions(std::move(positions));
        Merged.SetNormals(std::move(normals));
        Merged.SetTexCoords(std::move(texCoords));
        Merged.SetIndices(std::move(indices));
        FloorMaterial = std::make_unique<engine::Material>(*Materials.front());
        FloorItem = {&Merged, FloorMaterial.get(), engine::Matrix4x4(1.0f)};
    }

    double FrameMs(std::span<const engine::DrawItem> items, bool batching) {
        Renderer.Batching = batching;
        std::vector<engine::Camera*> cameras{&Camera};
        const auto start = std::chrono::steady_clock::now();
        Renderer.Render(cameras, items, Width, Height);
        Device.Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    puzzle::tests::PuzzleKernelFixture Kernel;
    core::LevelDef Def;
    core::LevelState State{"gl-bench", false, false};
    levels::LevelModel Level{Def, &State};
    std::unique_ptr<puzzle::PuzzleModel> Model;
    engine::Window Window{Options()};
    engine::GlRenderDevice Device{Window};
    engine::Renderer Renderer{Device};
    engine::Camera Camera;
    std::unique_ptr<engine::Shader> Shader = engine::Shader::Load("Shaders/Piece");
    engine::Texture Texture{512, 512, Picture()};
    std::vector<std::unique_ptr<puzzle::PuzzleItemModel>> Models;
    std::vector<std::unique_ptr<engine::Material>> Materials;
    std::vector<engine::DrawItem> Items;
    engine::Mesh Merged;
    std::unique_ptr<engine::Material> FloorMaterial;
    engine::DrawItem FloorItem;
};

void BM_BoardGlFrame(benchmark::State& state) {
    GlBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::span<const engine::DrawItem> floor(&board.FloorItem, 1);
    // Warm: programs, meshes and the texture on the device.
    board.FrameMs(board.Items, true);
    board.FrameMs(board.Items, false);
    board.FrameMs(floor, true);
    double batched = 0.0;
    double single = 0.0;
    double one = 0.0;
    int frames = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        batched += board.FrameMs(board.Items, true);
        drawCalls = board.Renderer.LastFrame().DrawCalls;
        single += board.FrameMs(board.Items, false);
        one += board.FrameMs(floor, true);
        ++frames;
    }
    state.counters["batched_ms"] = batched / frames;
    state.counters["unbatched_ms"] = single / frames;
    state.counters["one_call_ms"] = one / frames;
    state.counters["ratio_to_one_call"] = batched / one;
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = static_cast<double>(board.Merged.TriangleCount());
}

}  // namespace

BENCHMARK(BM_BoardGlFrame)->Args({40, 25})->Args({100, 100})->Unit(benchmark::kMillisecond)->Iterations(10);
