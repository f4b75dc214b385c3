#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/ui/DebugOverlay.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using tessera::tests::FramePixels;

namespace {
// Counts pixels of the top-left corner (200 x 60) that differ from the cleared colour.
int DrawnPixelsTopLeft(const Window& window) {
    const auto pixels = FramePixels::Read(window);
    int drawn = 0;
    for (int y = pixels.Height() - 60; y < pixels.Height(); ++y) {
        for (int x = 0; x < 200; ++x) {
            drawn += pixels.ColorAt(x, y) != FramePixels::Rgb{0, 0, 255} ? 1 : 0;
        }
    }
    return drawn;
}
}  // namespace

TEST(DebugOverlayTest, DrawsOnlyWhileVisibleAndShowsAddedLines) {
    MainLoop loop(tessera::tests::FixedSteps());
    WindowOptions windowOptions;
    windowOptions.Width = 320;
    windowOptions.Height = 200;
    windowOptions.Headless = true;
    Window window(windowOptions);
    loop.On(FramePhase::Render, [&] {
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    DebugOverlay overlay(loop, window, false);
    int queried = 0;
    overlay.AddLine("textures", [&] {
        ++queried;
        return std::string("3 (1.5 MB)");
    });

    loop.RunFrame();
    EXPECT_EQ(DrawnPixelsTopLeft(window), 0);
    EXPECT_EQ(queried, 0) << "hidden lines are not computed";

    overlay.SetVisible(true);
    // A window that sizes itself to its text is measured in its first frame and shown from the next.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_GT(DrawnPixelsTopLeft(window), 500);
    EXPECT_EQ(queried, 2);
    EXPECT_NEAR(overlay.MeanFrameMilliseconds(), 1000.0f / 60.0f, 0.01f);
}
