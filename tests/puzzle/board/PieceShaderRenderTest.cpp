// Every piece of generated 6x4 puzzles laid in its cell through the piece shader on headless GL:
// the picture must run on unbroken across every seam, tabs included, and stand upright on pieces
// of every rotation. Writes puzzle-6x4.png into the test output folder.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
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

constexpr int Width = 1280;
constexpr int Height = 800;
constexpr int PictureWidth = 480;
constexpr int PictureHeight = 320;
constexpr int Columns = 6;
constexpr int Rows = 4;

// Red grows to the right and green upwards across the whole picture, so a pixel's colour says
// where in the picture it came from; blue carries a large "F", which reads wrong under any turn or
// mirror when the picture is looked at.
std::vector<std::uint8_t> TestPicture() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(PictureWidth) * PictureHeight * 4);
    auto inF = [](float u, float v) {
        const bool stem = u > 0.30f && u < 0.40f && v > 0.15f && v < 0.85f;
        const bool top = u > 0.30f && u < 0.72f && v > 0.75f && v < 0.85f;
        const bool middle = u > 0.30f && u < 0.60f && v > 0.47f && v < 0.57f;
        return stem || top || middle;
    };
    for (int y = 0; y < PictureHeight; ++y) {  // bottom row first
        for (int x = 0; x < PictureWidth; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / PictureWidth;
            const float v = (static_cast<float>(y) + 0.5f) / PictureHeight;
            rgba.push_back(static_cast<std::uint8_t>(std::lround(u * 255.0f)));
            rgba.push_back(static_cast<std::uint8_t>(std::lround(v * 255.0f)));
            rgba.push_back(inF(u, v) ? 230 : 40);
            rgba.push_back(255);
        }
    }
    return rgba;
}

struct Pixel {
    int R, G, B;
};

class PieceShaderRenderTest : public ::testing::Test {
protected:
    PieceShaderRenderTest() {
        fixture.Start();
        def.Id = "render";
        def.SizeX = Columns;
        def.SizeY = Rows;
        camera.OrthographicSize = 4.4f;  // the 12 x 8 picture with a margin
        camera.Position = {0.0f, 0.0f, -10.0f};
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

    // Lays every piece of the puzzle in its cell the way the piece view sets it up, and renders.
    void Render(PuzzleModel& puzzle, std::set<int>& rotations) {
        controller.SetPuzzle(&puzzle);
        const Vector2 size(static_cast<float>(puzzle.Struct.Size.x),
                           static_cast<float>(puzzle.Struct.Size.y));
        std::vector<std::unique_ptr<engine::Material>> materials;
        std::vector<std::unique_ptr<PuzzleItemModel>> pieces;
        std::vector<engine::DrawItem> items;
        for (const PuzzleStructItem& item : *puzzle.Struct.ItemPresets) {
            pieces.push_back(std::make_unique<PuzzleItemModel>(item, size, nullptr));
            const PuzzleItemType* type = pieces.back()->PuzzleItemType();
            ASSERT_NE(type, nullptr);
            ASSERT_NE(type->Mesh(), nullptr);
            const int r = type->Rotation();
            rotations.insert(r);
            auto material = std::make_unique<engine::Material>(shader.get());
            material->SetTexture("_MainTex", &picture);
            material->SetFloat("_Angle", static_cast<float>(r) * 90.0f * 0.017453292f);
            material->SetFloat("_TexScale", 0.5f);
            material->SetVector("_Tiling", {1.0f / size.x, 1.0f / size.y, 0.0f, 0.0f});
            material->SetVector("_Offset", {static_cast<float>(item.Position.x),
                                            static_cast<float>(item.Position.y), 0.0f, 0.0f});
            const Vector3 place = controller.GetPuzzleItemPosition(item);
            const engine::Matrix4x4 world = glm::translate(engine::Matrix4x4(1.0f), place) *
                                            glm::mat4_cast(PieceViewRotation::Rotation(r));
            items.push_back({type->Mesh(), material.get(), world});
            materials.push_back(std::move(material));
        }
        std::vector<engine::Camera*> cameras{&camera};
        renderer.Render(cameras, items, window.Width(), window.Height());
        pixels = ::tessera::tests::FramePixels::Read(device);
    }

    Pixel At(Vector2 world) const {
        const Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
        const auto rgba = pixels.At(Vector2(screen.x, screen.y));
        return {rgba[0], rgba[1], rgba[2]};
    }

    // Red and green of the finished picture at a board point.
    static Pixel Expected(Vector2 world) {
        const float u = (world.x + Columns) / (2.0f * Columns);
        const float v = (world.y + Rows) / (2.0f * Rows);
        return {static_cast<int>(std::lround(u * 255.0f)), static_cast<int>(std::lround(v * 255.0f)), 0};
    }
    static bool Matches(const Pixel& seen, const Pixel& expected) {
        return std::abs(seen.R - expected.R) <= 3 && std::abs(seen.G - expected.G) <= 3;
    }
    // The right place in the picture, only lit differently (a bevel under the sample).
    static bool Shaded(const Pixel& seen, const Pixel& expected) {
        const double dot = seen.R * expected.R + seen.G * expected.G;
        const double norm = expected.R * expected.R + expected.G * expected.G;
        const double k = norm > 0 ? dot / norm : 0.0;
        return k > 0.25 && std::abs(seen.R - k * expected.R) <= 8 && std::abs(seen.G - k * expected.G) <= 8;
    }

    PuzzleKernelFixture fixture;
    core::LevelDef def;
    core::LevelState state{"render", false, false};
    levels::LevelModel level{def, &state};
    PuzzlePositionController controller;
    engine::Window window{Options()};
    engine::GlRenderDevice device{window};
    engine::Renderer renderer{device};
    engine::Camera camera;
    std::unique_ptr<engine::Shader> shader = engine::Shader::Load("Shaders/Piece");
    engine::Texture picture{PictureWidth, PictureHeight, TestPicture()};
    ::tessera::tests::FramePixels pixels{0, 0, {}};
};

TEST_F(PieceShaderRenderTest, PictureIsContinuousAcrossSeamsAndUprightOnEveryRotation) {
    std::set<int> rotations;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        engine::Random::Seed(seed);
        PuzzleModel puzzle(level, Difficult::Easy);
        ASSERT_EQ(puzzle.Struct.Size, engine::Vector2Int(Columns, Rows));
        Render(puzzle, rotations);
        if (seed == 1) {
            pixels.Save("puzzle-6x4.png");
        }

        // Upright: points off the centre of each piece's face, where a wrong turn shows at once.
        for (const PuzzleStructItem& item : *puzzle.Struct.ItemPresets) {
            const Vector3 centre = controller.GetPuzzleItemPosition(item);
            const int r = fixture.TypeOf(item.PuzzleKey).Rotation();
            for (Vector2 corner : {Vector2(0.55f, 0.55f), Vector2(-0.55f, 0.55f), Vector2(-0.55f, -0.55f),
                                   Vector2(0.55f, -0.55f), Vector2(0.3f, -0.6f)}) {
                const Vector2 point = Vector2(centre) + corner;
                const Pixel seen = At(point);
                const Pixel expected = Expected(point);
                EXPECT_TRUE(Matches(seen, expected))
                    << "cell " << item.Position.x << "," << item.Position.y << " rotation " << r << " at "
                    << corner.x << "," << corner.y << ": " << seen.R << "," << seen.G << " expected "
                    << expected.R << "," << expected.G;
            }
        }

        // Seams: just either side of every inner cell boundary, along its whole length, tabs and
        // blanks crossing it included. No gap (black), no piece showing another part of the
        // picture; only samples on a bevel may be lit differently, and few are.
        int samples = 0;
        int exact = 0;
        auto check = [&](Vector2 point) {
            const Pixel seen = At(point);
            const Pixel expected = Expected(point);
            ++samples;
            if (Matches(seen, expected)) {
                ++exact;
            } else {
                EXPECT_TRUE(Shaded(seen, expected))
                    << "at " << point.x << "," << point.y << ": " << seen.R << "," << seen.G << "," << seen.B
                    << " expected " << expected.R << "," << expected.G;
            }
        };
        for (int column = 1; column < Columns; ++column) {
            const float x = -Columns + 2.0f * static_cast<float>(column);
            for (float y = -Rows + 0.05f; y < Rows; y += 0.05f) {
                check({x - 0.08f, y});
                check({x + 0.08f, y});
            }
        }
        for (int row = 1; row < Rows; ++row) {
            const float y = -Rows + 2.0f * static_cast<float>(row);
            for (float x = -Columns + 0.05f; x < Columns; x += 0.05f) {
                check({x, y - 0.08f});
                check({x, y + 0.08f});
            }
        }
        EXPECT_GT(exact, samples * 9 / 10) << exact << " of " << samples << " seam samples exact";
        // Outside the picture the board is empty: no piece reaches beyond the border.
        EXPECT_EQ(At({-Columns - 0.1f, 0.0f}).R, 0);
        EXPECT_EQ(At({0.0f, Rows + 0.1f}).G, 0);
    }
    EXPECT_EQ(rotations, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace tessera::puzzle::tests
