// The board's pieces drawn in instanced batches must look exactly as when each is drawn on its own:
// a generated 6x4 puzzle with half its pieces in their cells and the others loose, turned every
// way, overlapping one another at their drawing depths, on headless GL with batching on and off.
// A piece given another's cell, turn or depth in its instance record shows as a differing pixel.
// Writes batched-board.png into the test output folder.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Window.h"
#include "levels/LevelModel.h"
#include "puzzle/board/PuzzlePositionController.h"
#include "puzzle/model/PieceViewRotation.h"
#include "puzzle/model/PuzzleItemModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/PuzzleKernelFixture.h"
#include "tests/support/FramePixels.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int Width = 960;
constexpr int Height = 640;
constexpr int Columns = 6;
constexpr int Rows = 4;

// A picture whose every pixel says where it came from (red across, green up, blue in stripes).
engine::Texture Picture() {
    constexpr int w = 240;
    constexpr int h = 160;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            rgba.push_back(static_cast<std::uint8_t>(x * 255 / (w - 1)));
            rgba.push_back(static_cast<std::uint8_t>(y * 255 / (h - 1)));
            rgba.push_back(static_cast<std::uint8_t>((x / 8 + y / 8) % 2 == 0 ? 220 : 30));
            rgba.push_back(255);
        }
    }
    return engine::Texture(w, h, std::move(rgba));
}

class PieceBatchRenderTest : public ::testing::Test {
protected:
    PieceBatchRenderTest() {
        fixture.Start();
        def.Id = "batch";
        def.SizeX = Columns;
        def.SizeY = Rows;
        camera.OrthographicSize = 6.0f;  // the board and every loose piece in view
        camera.Position = {0.0f, 0.0f, -20.0f};
        camera.FarClipPlane = 40.0f;
        camera.BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        controller.Init(fixture.Items->PuzzleCeilWordSize2());
    }

    static engine::WindowOptions Options() {
        engine::WindowOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Headless = true;
        options.VSync = false;
        return options;
    }

    // Every even piece in its cell at z = 0, every odd one loose: shifted by most of a cell so that
    // it overlaps its neighbours, at z = -0.1 k in structure order, the last nearest.
    void Lay(PuzzleModel& puzzle) {
        controller.SetPuzzle(&puzzle);
        const Vector2 size(static_cast<float>(Columns), static_cast<float>(Rows));
        int k = 1;
        int index = 0;
        for (const PuzzleStructItem& item : *puzzle.Struct.ItemPresets) {
            models.push_back(std::make_unique<PuzzleItemModel>(item, size, nullptr));
            const PuzzleItemType* type = models.back()->PuzzleItemType();
            ASSERT_NE(type, nullptr);
            const int r = type->Rotation();
            rotations.insert(r);
            auto material = std::make_unique<engine::Material>(shader.get());
            material->SetTexture("_MainTex", &picture);
            material->SetFloat("_Angle", static_cast<float>(r) * 90.0f * 0.017453292f);
            material->SetFloat("_TexScale", 0.5f);
            material->SetVector("_Tiling", {1.0f / size.x, 1.0f / size.y, 0.0f, 0.0f});
            material->SetVector("_Offset", {static_cast<float>(item.Position.x),
                                            static_cast<float>(item.Position.y), 0.0f, 0.0f});
            Vector3 place = controller.GetPuzzleItemPosition(item);
            if (index++ % 2 == 1) {
                place += Vector3(1.3f, 0.9f, -0.1f * static_cast<float>(k++));
            }
            const engine::Matrix4x4 world = glm::translate(engine::Matrix4x4(1.0f), place) *
                                            glm::mat4_cast(PieceViewRotation::Rotation(r));
            items.push_back({type->Mesh(), material.get(), world});
            meshes.insert(type->Mesh());
            materials.push_back(std::move(material));
        }
    }

    ::tessera::tests::FramePixels Render(bool batching) {
        renderer.Batching = batching;
        std::vector<engine::Camera*> cameras{&camera};
        renderer.Render(cameras, items, window.Width(), window.Height());
        return ::tessera::tests::FramePixels::Read(device);
    }

    // Pixels that differ by more than a rounding step between the two frames.
    static int Differences(const ::tessera::tests::FramePixels& a, const ::tessera::tests::FramePixels& b,
                           std::string& first) {
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const auto p = a.At(Vector2(static_cast<float>(x), static_cast<float>(y)));
                const auto q = b.At(Vector2(static_cast<float>(x), static_cast<float>(y)));
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(p[c] - q[c]) > 1) {
                        if (count == 0) {
                            first = std::to_string(x) + "," + std::to_string(y);
                        }
                        ++count;
                        break;
                    }
                }
            }
        }
        return count;
    }

    PuzzleKernelFixture fixture;
    core::LevelDef def;
    core::LevelState state{"batch", false, false};
    levels::LevelModel level{def, &state};
    PuzzlePositionController controller;
    engine::Window window{Options()};
    engine::GlRenderDevice device{window};
    engine::Renderer renderer{device};
    engine::Camera camera;
    std::unique_ptr<engine::Shader> shader = engine::Shader::Load("Shaders/Piece");
    engine::Texture picture = Picture();
    std::vector<std::unique_ptr<PuzzleItemModel>> models;
    std::vector<std::unique_ptr<engine::Material>> materials;
    std::vector<engine::DrawItem> items;
    std::set<const engine::Mesh*> meshes;
    std::set<int> rotations;
};

TEST_F(PieceBatchRenderTest, BatchedBoardMatchesPiecesDrawnOneByOne) {
    engine::Random::Seed(7);
    PuzzleModel puzzle(level, Difficult::Easy);
    Lay(puzzle);
    ASSERT_EQ(rotations, (std::set<int>{0, 1, 2, 3}));

    const auto single = Render(false);
    EXPECT_EQ(renderer.LastFrame().DrawCalls, Columns * Rows);
    const auto batched = Render(true);
    batched.Save("batched-board.png");
    // One draw per piece mesh, whatever the piece count.
    EXPECT_EQ(renderer.LastFrame().DrawCalls, static_cast<int>(meshes.size()));
    EXPECT_EQ(renderer.LastFrame().Instances, Columns * Rows);

    std::string where;
    EXPECT_EQ(Differences(single, batched, where), 0) << "first at " << where;
}

TEST_F(PieceBatchRenderTest, BringingAPieceToTheFrontShowsInTheBatchedDraw) {
    engine::Random::Seed(8);
    PuzzleModel puzzle(level, Difficult::Easy);
    Lay(puzzle);
    // The farthest loose piece laid right under the nearest one: hidden behind it, then brought
    // to the front, where it covers it.
    engine::DrawItem& farthest = items[1];
    const engine::DrawItem& nearest = items[items.size() - 1];
    farthest.World[3].x = nearest.World[3].x;
    farthest.World[3].y = nearest.World[3].y;
    const auto before = Render(true);
    farthest.World[3].z = nearest.World[3].z - 0.1f;
    const auto single = Render(false);
    const auto batched = Render(true);
    std::string where;
    EXPECT_EQ(Differences(single, batched, where), 0) << "first at " << where;
    EXPECT_GT(Differences(before, batched, where), 0) << "the piece's depth changed nothing";
}

}  // namespace
}  // namespace tessera::puzzle::tests
