// The cost of a board frame: 1,000 textured piece-like meshes of 300 triangles, each with its own
// material, seen by one camera at 1280x720. On the null device the figure is the engine's own
// work (culling, sorting, batching, submission); on headless GL it includes the driver.
// Allocations are counted with a replaced global operator new: a steady frame should make none.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <new>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Window.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// GCC takes the replaced pair for a mismatch; they are the global allocation functions themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace tessera::engine;

constexpr int PieceCount = 1000;
constexpr int Columns = 40;
constexpr int Rows = 25;

const char* PieceVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;
uniform mat4 _MVP;
uniform float _Angle;
uniform float _TexScale;
uniform vec4 _Tiling;
uniform vec4 _Offset;
out vec2 v_TexCoord;
void main() {
    float c = cos(_Angle);
    float s = sin(_Angle);
    vec2 turned = mat2(c, s, -s, c) * (a_TexCoord - 0.5);
    v_TexCoord = (turned * _TexScale + 0.5 + _Offset.xy) * _Tiling.xy;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
)";
const char* PieceFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color; // default 1 1 1 1
in vec2 v_TexCoord;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_TexCoord) * _Color; }
)";

// A 10 x 15 grid of quads over a 2 x 2 cell: 300 triangles, like a piece outline with its tabs.
std::unique_ptr<Mesh> PieceMesh() {
    constexpr int nx = 10;
    constexpr int ny = 15;
    std::vector<Vector3> positions;
    std::vector<Vector2> texCoords;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            const Vector2 t(static_cast<float>(x) / nx, static_cast<float>(y) / ny);
            positions.emplace_back(t.x * 2.0f - 1.0f, t.y * 2.0f - 1.0f, 0.0f);
            texCoords.push_back(t);
        }
    }
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const auto i = static_cast<std::uint32_t>(y * (nx + 1) + x);
            indices.insert(indices.end(), {i, i + 1, i + nx + 2, i, i + nx + 2, i + nx + 1});
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetTexCoords(std::move(texCoords));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

struct BoardScene {
    BoardScene() {
        std::vector<std::uint8_t> texels(256 * 256 * 4, 180);
        picture = std::make_unique<Texture>(256, 256, std::move(texels));
        shader = std::make_unique<Shader>("Bench/Piece", PieceVertex, PieceFragment);
        mesh = PieceMesh();
        camera.OrthographicSize = static_cast<float>(Rows) + 1.0f;
        camera.Position = {static_cast<float>(Columns) - 1.0f, static_cast<float>(Rows) - 1.0f, -10.0f};
        for (int i = 0; i < PieceCount; ++i) {
            const int column = i % Columns;
            const int row = i / Columns;
            auto material = std::make_unique<Material>(shader.get());
            material->SetMainTexture(picture.get());
            material->SetFloat("_Angle", static_cast<float>(i % 4) * 1.5707964f);
            material->SetFloat("_TexScale", 0.5f);
            material->SetVector("_Tiling", {1.0f / Columns, 1.0f / Rows, 0, 0});
            material->SetVector("_Offset", {static_cast<float>(column), static_cast<float>(row), 0, 0});
            DrawItem item;
            item.Mesh = mesh.get();
            item.Material = material.get();
            // Pieces lie a little apart in depth, as dragged pieces do.
            item.World = glm::translate(Matrix4x4(1.0f), {column * 2.0f, row * 2.0f, -0.001f * (i % 7)});
            items.push_back(item);
            materials.push_back(std::move(material));
        }
        cameras.push_back(&camera);
    }

    std::unique_ptr<Texture> picture;
    std::unique_ptr<Shader> shader;
    std::unique_ptr<Mesh> mesh;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<DrawItem> items;
    Camera camera;
    std::vector<Camera*> cameras;
};

void ReportFrame(benchmark::State& state, long long allocations, const Renderer& renderer) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["time_per_mesh"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * PieceCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["draws"] = renderer.LastFrame().DrawCalls;
    state.counters["material_changes"] = renderer.LastFrame().MaterialChanges;
}

void BM_BoardFrameNullDevice(benchmark::State& state) {
    NullRenderDevice device;
    Renderer renderer(device);
    BoardScene scene;
    renderer.Render(scene.cameras, scene.items, 1280, 720);  // uploads and list growth happen once
    const long long before = g_allocations.load();
    for (auto _ : state) {
        renderer.Render(scene.cameras, scene.items, 1280, 720);
        benchmark::ClobberMemory();
    }
    ReportFrame(state, g_allocations.load() - before, renderer);
}
BENCHMARK(BM_BoardFrameNullDevice)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameHeadlessGl(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    WindowOptions options;
    options.Width = 1280;
    options.Height = 720;
    options.Headless = true;
    options.VSync = false;
    Window window(options);
    {
        GlRenderDevice device(window);
        Renderer renderer(device);
        BoardScene scene;
        renderer.Render(scene.cameras, scene.items, window.Width(), window.Height());
        glFinish();
        const long long before = g_allocations.load();
        for (auto _ : state) {
            renderer.Render(scene.cameras, scene.items, window.Width(), window.Height());
            glFinish();  // count the driver's rasterising too, not only the submission
        }
        ReportFrame(state, g_allocations.load() - before, renderer);
    }
}
BENCHMARK(BM_BoardFrameHeadlessGl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
