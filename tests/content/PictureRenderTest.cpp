// A cached picture through the whole pipeline on the real GL device, its texture made on the
// upload thread, drawn to the screen: the pixels are the picture's, upright and unmirrored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "content/LevelImageService.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Window.h"
#include "tests/content/TestPictures.h"
#include "tests/support/FramePixels.h"

using namespace tessera;
using namespace tessera::content;
using namespace tessera::tests;

namespace {

// Draws one cached JPEG over a whole headless window and compares pixels read back from the frame
// with the gradient it was made from. The window and the picture share one size, so a picture
// texel lands on one screen pixel and points can be compared directly. The service gets a device
// but no storage, so the cache file must be in place before the request.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

engine::WindowOptions PictureSized() {
    engine::WindowOptions options;
    options.Width = kWidth;
    options.Height = kHeight;
    options.Headless = true;
    options.VSync = false;
    return options;
}

}  // namespace

TEST(PictureRenderTest, PictureMadeOnTheUploadThreadShowsAsTheJpegWasDrawn) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDataDirectory data;
    engine::Window window(PictureSized());
    engine::GlRenderDevice device(window);
    // Stops here if the upload thread can't start, since the rest would not test that path.
    ASSERT_TRUE(device.StartBackgroundUploads());
    engine::MainLoop loop(FixedSteps());
    LevelImageService service;
    service.SetRenderDevice(&device);
    LevelImageService::SaveCache(MakeJpeg(kWidth, kHeight), LevelImageService::CachePath("Cats/c01.jpg"));

    auto task = service.Get(MakeLevel("L1", "Cats", "c01"));
    RunUntilComplete(loop, task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const LevelSprite& picture = task.GetResult();
    EXPECT_TRUE(picture.Texture()->Pixels().empty()) << "the texels went to the upload thread";

    // The sprite fills the window exactly: one texel a pixel.
    const engine::Vector2 size = picture.Sprite()->WorldSize();
    engine::Camera camera;
    // Half the sprite's height is half the view's height. The width then fits too, because window
    // and picture have the same 96 to 64 shape.
    camera.OrthographicSize = size.y / 2.0f;
    camera.Position = {0.0f, 0.0f, -10.0f};
    auto shader = engine::Shader::Load("Shaders/Textured");
    auto quad = engine::Mesh::Quad({1.0f, 1.0f});
    engine::Material material(shader.get());
    material.SetMainTexture(picture.Texture());
    // The quad is 1 x 1, so scaling it by the sprite's world size gives it the picture's extent.
    std::vector<engine::DrawItem> items{
        {quad.get(), &material, glm::scale(engine::Matrix4x4(1.0f), engine::Vector3(size.x, size.y, 1.0f))}};
    engine::Renderer renderer(device);
    std::vector<engine::Camera*> cameras{&camera};
    renderer.Render(cameras, items, window.Width(), window.Height());
    const FramePixels pixels = FramePixels::Read(device);
    pixels.Save("picture-upload-thread.png");

    // The JPEG's colours are given by rows from the top; the frame counts rows from the bottom.
    for (const auto& [x, fromTop] : {std::pair{2, 2}, std::pair{kWidth - 3, 2}, std::pair{2, kHeight - 3},
                                     std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 3, kHeight - 3}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(fromTop) + " from the top");
        // Turns a row from the top into one from the bottom: 2 becomes 64 - 1 - 2 = 61.
        const FramePixels::Rgb pixel = pixels.ColorAt(x, kHeight - 1 - fromTop);
        // The tolerance of 6 leaves room for JPEG loss yet catches a flip: red is 5 at x = 2 and
        // 249 at x = 93, green 8 at row 2 and 246 at row 61.
        EXPECT_NEAR(pixel[0], TestRed(x, fromTop, kWidth), 6);
        EXPECT_NEAR(pixel[1], TestGreen(x, fromTop, kHeight), 6);
        EXPECT_NEAR(pixel[2], 128, 6);
    }
}
