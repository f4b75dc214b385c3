// The renderer on the real GL ES device (headless), checked pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Window.h"
#include "tests/support/FramePixels.h"

using namespace tessera::engine;

namespace {

constexpr int Width = 80;
constexpr int Height = 60;
constexpr int DefaultLayer = 0;
constexpr int UiLayer = 5;

using Pixel = tessera::tests::FramePixels::Rgba;
const Pixel Background{51, 51, 51, 255};
const Pixel Red{255, 0, 0, 255};
const Pixel Green{0, 255, 0, 255};
const Pixel Blue{0, 0, 255, 255};
const Pixel Yellow{255, 255, 0, 255};
const Pixel White{255, 255, 255, 255};

WindowOptions SmallHeadless() {
    WindowOptions options;
    options.Width = Width;
    options.Height = Height;
    options.Headless = true;
    options.VSync = false;
    return options;
}

// A 2 x 2 texture given bottom row first: red, green; then blue, white.
std::vector<std::uint8_t> Quadrants() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

Matrix4x4 Place(Vector3 position, float size = 1.0f) {
    return glm::scale(glm::translate(Matrix4x4(1.0f), position), Vector3(size, size, 1.0f));
}

class GlRenderTest : public testing::Test {
protected:
    GlRenderTest() {
        // 8 x 6 world units on 80 x 60 pixels: 10 pixels a unit, origin in the middle.
        _board.OrthographicSize = 3.0f;
        _board.Position = {0.0f, 0.0f, -10.0f};
        _board.BackgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
        _board.CullingMask = Camera::LayerBit(DefaultLayer);
    }

    std::unique_ptr<Material> Colored(const Pixel& pixel) {
        auto material = std::make_unique<Material>(_unlit.get());
        material->SetColor(Color(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f);
        return material;
    }

    void Render(std::vector<Camera*> cameras) {
        _renderer.Render(cameras, _items, _window.Width(), _window.Height());
        _pixels = tessera::tests::FramePixels::Read(_device);
    }

    // The pixel where a camera shows a world point.
    Pixel At(const Camera& camera, Vector3 world) const {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return _pixels.At(Vector2(screen.x, screen.y));
    }
    Pixel At(Vector3 world) const { return At(_board, world); }

    // Draws a 2 x 2 texture over the middle of the board and checks it shows upright: bottom row
    // red, green; top row blue, white.
    void ExpectUprightQuadrants(Texture& texture) {
        Material material(_textured.get());
        material.SetMainTexture(&texture);
        _items = {{_quad.get(), &material, Place({0.0f, 0.0f, 0.0f}, 4.0f)}};
        Render({&_board});
        EXPECT_EQ(Red, At({-1.0f, -1.0f, 0.0f}));
        EXPECT_EQ(Green, At({1.0f, -1.0f, 0.0f}));
        EXPECT_EQ(Blue, At({-1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(White, At({1.0f, 1.0f, 0.0f}));
    }

    Window _window{SmallHeadless()};
    GlRenderDevice _device{_window};
    Renderer _renderer{_device};
    std::unique_ptr<Shader> _unlit = Shader::Load("Shaders/Unlit");
    std::unique_ptr<Shader> _textured = Shader::Load("Shaders/Textured");
    std::unique_ptr<Mesh> _quad = Mesh::Quad({1.0f, 1.0f});
    Camera _board;
    std::vector<DrawItem> _items;
    tessera::tests::FramePixels _pixels{0, 0, {}};
};

}  // namespace

// Red to the right, green above, and yellow at z = -1 in front of blue at z = 0, whichever of the
// two the renderer happens to draw first.
TEST_F(GlRenderTest, AsymmetricSceneShowsRightUpAndNearerInFront) {
    for (bool nearMaterialFirst : {false, true}) {
        SCOPED_TRACE(nearMaterialFirst ? "near drawn first" : "far drawn first");
        _device.InvalidateState();  // the second pass starts from forgotten GL state
        auto nearMaterial = nearMaterialFirst ? Colored(Yellow) : nullptr;
        auto farMaterial = Colored(Blue);
        if (!nearMaterial) {
            nearMaterial = Colored(Yellow);
        }
        auto right = Colored(Red);
        auto up = Colored(Green);
        _items = {{_quad.get(), right.get(), Place({2.5f, 0.0f, 0.0f})},
                  {_quad.get(), up.get(), Place({0.0f, 2.0f, 0.0f})},
                  {_quad.get(), farMaterial.get(), Place({0.0f, 0.0f, 0.0f}, 2.0f)},
                  {_quad.get(), nearMaterial.get(), Place({0.5f, 0.0f, -1.0f})}};
        Render({&_board});
        EXPECT_EQ(Red, At({2.5f, 0.0f, 0.0f}));
        EXPECT_EQ(Background, At({-2.5f, 0.0f, 0.0f}));
        EXPECT_EQ(Green, At({0.0f, 2.0f, 0.0f}));
        EXPECT_EQ(Background, At({0.0f, -2.0f, 0.0f}));
        EXPECT_EQ(Yellow, At({0.5f, 0.0f, 0.0f}));
        EXPECT_EQ(Blue, At({-0.5f, 0.0f, 0.0f}));
        EXPECT_EQ(Blue, At({0.5f, 0.7f, 0.0f}));
    }
    const auto file = _pixels.Save("render-asymmetric.png");
    EXPECT_GT(std::filesystem::file_size(file), 8u);
}

TEST_F(GlRenderTest, TextureGivenBottomRowFirstShowsUpright) {
    Texture texture(2, 2, Quadrants(), {TextureFilter::Point, TextureWrap::Clamp});
    ExpectUprightQuadrants(texture);
    _pixels.Save("render-texture.png");
}

TEST_F(GlRenderTest, TextureSlotScaleAndOffsetSelectPartOfTheTexture) {
    Texture texture(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, {TextureFilter::Point, TextureWrap::Clamp});
    Material material(_textured.get());
    material.SetMainTexture(&texture);
    material.SetTextureScale("_MainTex", {0.5f, 1.0f});
    material.SetTextureOffset("_MainTex", {0.5f, 0.0f});
    _items = {{_quad.get(), &material, Place({0.0f, 0.0f, 0.0f}, 4.0f)}};
    Render({&_board});
    EXPECT_EQ(Green, At({-1.5f, 0.0f, 0.0f}));
    EXPECT_EQ(Green, At({1.5f, 0.0f, 0.0f}));
}

// A board camera on "Default" and a UI overlay on "UI" looking at another part of the world.
TEST_F(GlRenderTest, StackedCamerasEachDrawOnlyTheirLayers) {
    Camera ui;
    ui.OrthographicSize = 3.0f;
    ui.Position = {100.0f, 0.0f, -10.0f};
    ui.CullingMask = Camera::LayerBit(UiLayer);
    ui.ClearFlags = CameraClearFlags::DepthOnly;
    ui.Depth = 1.0f;
    auto board = Colored(Red);
    auto panel = Colored(Green);
    auto panelOnBoard = Colored(Blue);
    auto boardUnderPanel = Colored(Yellow);
    _items = {{_quad.get(), board.get(), Place({0.0f, 0.0f, 0.0f}, 2.0f), DefaultLayer},
              // Farther from its camera than the board piece is from its own: shows only because
              // the overlay cleared depth.
              {_quad.get(), panel.get(), Place({100.0f, 0.0f, 5.0f}), UiLayer},
              {_quad.get(), panelOnBoard.get(), Place({-2.0f, 0.0f, 0.0f}), UiLayer},
              {_quad.get(), boardUnderPanel.get(), Place({102.0f, 0.0f, 0.0f}), DefaultLayer}};
    Render({&ui, &_board});
    EXPECT_EQ(Green, At({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Red, At({0.8f, 0.0f, 0.0f}));
    EXPECT_EQ(Background, At({-2.0f, 0.0f, 0.0f}));       // UI item where only the board camera looks
    EXPECT_EQ(Background, At(ui, {102.0f, 0.0f, 0.0f}));  // board item where only the UI camera looks
    _pixels.Save("render-stacked.png");
}

TEST_F(GlRenderTest, MaterialCopyChangesColorOfOneObjectOnly) {
    auto shared = Colored(White);
    Material own(*shared);
    own.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
    _items = {{_quad.get(), shared.get(), Place({-2.0f, 0.0f, 0.0f})},
              {_quad.get(), &own, Place({2.0f, 0.0f, 0.0f})},
              {_quad.get(), shared.get(), Place({0.0f, 2.0f, 0.0f})}};
    Render({&_board});
    EXPECT_EQ(White, At({-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Red, At({2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(White, At({0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(Color(1.0f), shared->GetColor());
}

TEST_F(GlRenderTest, BlendedItemsMixAndClipRectanglesCut) {
    _board.BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    auto glass = Colored({255, 255, 255, 255});
    glass->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    glass->Blended = true;
    _items = {{_quad.get(), glass.get(), Place({0.0f, 0.0f, 0.0f}, 6.0f)}};
    _items[0].Clipped = true;
    _items[0].Clip = {0, 0, Width / 2, Height};
    Render({&_board});
    const Pixel mixed = At({-1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(128, mixed[0], 1);
    EXPECT_NEAR(128, mixed[2], 1);
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At({1.0f, 0.0f, 0.0f}));
}

TEST_F(GlRenderTest, BrokenShaderIsReportedOnceNamingItsFileAndTheRestStillDraws) {
    Shader broken("Shaders/Broken", "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n",
                  "#version 300 es\nthis is not glsl\n", "Shaders/Broken.vert", "Shaders/Broken.frag");
    Material bad(&broken);
    auto good = Colored(Red);
    _items = {{_quad.get(), &bad, Place({-2.0f, 0.0f, 0.0f})},
              {_quad.get(), good.get(), Place({2.0f, 0.0f, 0.0f})}};
    LogCapture log;
    Render({&_board});
    Render({&_board});
    ASSERT_EQ(1, log.ErrorCount());
    EXPECT_TRUE(log.Contains("Shaders/Broken.frag")) << log.Errors()[0];
    EXPECT_EQ(Red, At({2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Background, At({-2.0f, 0.0f, 0.0f}));
    EXPECT_THROW(broken.Bind(_device), Error);
}

TEST_F(GlRenderTest, EvictedTexturesLeaveTheDevice) {
    const int before = Texture::LiveCount();
    std::vector<std::uint8_t> grey;
    for (int i = 0; i < 16; ++i) {
        grey.insert(grey.end(), {200, 200, 200, 255});
    }
    auto texture = std::make_unique<Texture>(4, 4, std::move(grey));
    Material material(_textured.get());
    material.SetMainTexture(texture.get());
    _items = {{_quad.get(), &material, Place({0.0f, 0.0f, 0.0f})}};
    Render({&_board});
    EXPECT_EQ((Pixel{200, 200, 200, 255}), At({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(before + 1, Texture::LiveCount());
    texture->Destroy();
    EXPECT_EQ(before, Texture::LiveCount());
    // A material still naming a destroyed texture draws with the white texel instead.
    Render({&_board});
    EXPECT_EQ(White, At({0.0f, 0.0f, 0.0f}));
}

namespace {

// Polls a background upload as the game does once a frame, with a bound so a lost upload fails.
bool WaitForBackgroundUpload(Texture& texture) {
    for (int poll = 0; poll < 5000; ++poll) {
        if (texture.BackgroundUploadDone()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

TEST_F(GlRenderTest, TextureMadeOnTheUploadThreadDrawsUprightOnTheMainContext) {
    ASSERT_TRUE(_device.StartBackgroundUploads());
    Texture texture(2, 2, Quadrants(), {TextureFilter::Point, TextureWrap::Clamp});
    ASSERT_TRUE(texture.BeginBackgroundUpload(_device));
    EXPECT_TRUE(texture.Pixels().empty());  // handed to the upload thread
    ASSERT_TRUE(WaitForBackgroundUpload(texture));
    EXPECT_EQ("", texture.BackgroundUploadError());
    ExpectUprightQuadrants(texture);
}

// Textures given up while queued for the upload thread or being made there are deleted without
// touching the textures made after them.
TEST_F(GlRenderTest, AbandonedBackgroundUploadsLeaveLaterUploadsWhole) {
    ASSERT_TRUE(_device.StartBackgroundUploads());
    for (int i = 0; i < 8; ++i) {
        Texture dropped(256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 9));
        ASSERT_TRUE(dropped.BeginBackgroundUpload(_device));
    }  // each destroyed while queued or under way
    Texture kept(2, 2, Quadrants(), {TextureFilter::Point, TextureWrap::Clamp});
    ASSERT_TRUE(kept.BeginBackgroundUpload(_device));
    ASSERT_TRUE(WaitForBackgroundUpload(kept));
    ExpectUprightQuadrants(kept);
}

// Rows sent in bands of any size end up as the same picture as one upload.
TEST_F(GlRenderTest, TextureSentInBandsOfRowsShowsTheWholePicture) {
    for (std::size_t band : {std::size_t{1}, std::size_t{8}, std::size_t{100}}) {
        SCOPED_TRACE(band);
        Texture texture(2, 2, Quadrants(), {TextureFilter::Point, TextureWrap::Clamp});
        int calls = 1;
        while (!texture.UploadPart(_device, band)) {
            ++calls;
        }
        EXPECT_EQ(band < 16 ? 2 : 1, calls);  // at least a whole row each time
        ExpectUprightQuadrants(texture);
    }
}
