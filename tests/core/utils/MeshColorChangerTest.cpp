#include <gtest/gtest.h>

#include <array>

#include "core/utils/MeshColorChanger.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTemplate.h"

using namespace tessera::engine;
using tessera::core::MeshColorChanger;

namespace {
std::array<int, 3> PixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int yFromTop) {
    const auto* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2]};
}
}  // namespace

// The whole path from a template to pixels: a camera and mesh renderers copied from a template,
// drawn by the render system, tinted through each renderer's own material copy.
TEST(MeshColorChangerTest, TintsOnlyItsOwnRendererAndDefaultsToRed) {
    ComponentFactory::Register<MeshColorChanger>();
    MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    MainLoop loop(options);
    WindowOptions windowOptions;
    windowOptions.Width = 64;
    windowOptions.Height = 32;
    windowOptions.Headless = true;
    Window window(windowOptions);
    GlRenderDevice device(window);
    ResourceCache cache;
    Scene scene;
    scene.Attach(loop, &cache);
    RenderSystem renderSystem(loop, device, [&](int& w, int& h) {
        w = window.Width();
        h = window.Height();
    });
    cache.Add<Mesh>("Tests/Render/Quad", Mesh::Quad({0.8f, 0.8f}));

    SceneTemplate::Instantiate("Tests/Render/TintedQuads", nullptr);
    loop.RunFrame();

    const auto pixels = window.ReadPixels();
    // The view is 4 x 2 world units over 64 x 32 pixels: 16 pixels a unit, x = -2 at the left.
    EXPECT_EQ(PixelAt(pixels, 64, 16, 16), (std::array<int, 3>{255, 0, 0})) << "default colour is red";
    EXPECT_EQ(PixelAt(pixels, 64, 32, 16), (std::array<int, 3>{255, 255, 255}))
        << "shared material untouched";
    EXPECT_EQ(PixelAt(pixels, 64, 48, 16), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(PixelAt(pixels, 64, 32, 2), (std::array<int, 3>{0, 0, 255}))
        << "an object on the UI layer is not drawn by a camera of Default";
    EXPECT_EQ(renderSystem.LastFrame().DrawCalls, 3);
}
