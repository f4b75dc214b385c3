#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/utils/MeshColorChanger.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/EngineComponents.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using tessera::core::MeshColorChanger;
using tessera::tests::FramePixels;

// The whole path from a template to pixels: a camera and mesh renderers copied from a template,
// drawn by the render system, tinted through each renderer's own material copy.
TEST(MeshColorChangerTest, TintsOnlyItsOwnRendererAndDefaultsToRed) {
    ComponentTypeRegistry types;
    tessera::engine::RegisterComponents(types);
    tessera::core::RegisterComponents(types);
    MainLoop loop(tessera::tests::FixedSteps());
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

    const auto pixels = FramePixels::Read(device);
    // The view is 4 x 2 world units over 64 x 32 pixels: 16 pixels a unit, x = -2 at the left.
    EXPECT_EQ(pixels.ColorAt(16, 15), (FramePixels::Rgb{255, 0, 0})) << "default colour is red";
    EXPECT_EQ(pixels.ColorAt(32, 15), (FramePixels::Rgb{255, 255, 255})) << "shared material untouched";
    EXPECT_EQ(pixels.ColorAt(48, 15), (FramePixels::Rgb{0, 255, 0}));
    EXPECT_EQ(pixels.ColorAt(32, 29), (FramePixels::Rgb{0, 0, 255}))
        << "an object on the UI layer is not drawn by a camera of Default";
    EXPECT_EQ(renderSystem.LastFrame().DrawCalls, 3);
}
