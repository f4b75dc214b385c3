/*
 * Runs the debug overlay against a headless window and a real render device. The first test clears
 * each frame to blue and counts the non-blue pixels read back from the top-left corner, which
 * shows when the overlay draws and when its line callbacks are called. The second pushes SDL key
 * events into the queue and lets the window's polling carry them through the loop's notices to the
 * overlay.
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/GlRenderDevice.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/ui/DebugOverlay.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using tessera::tests::FramePixels;

namespace {
// Counts pixels of the top-left corner (200 x 60) that differ from the cleared colour.
int DrawnPixelsTopLeft(GlRenderDevice& device) {
    const auto pixels = FramePixels::Read(device);
    int drawn = 0;
    // Row 0 is the bottom of the image, as OpenGL reads it, so the top 60 rows are the highest
    // ones: 140 to 199 in a 200-pixel-high window.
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
    GlRenderDevice device(window);
    loop.On(FramePhase::Render, [&] {
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    DebugOverlay overlay(loop, device, false);
    int queried = 0;
    overlay.AddLine("textures", [&] {
        ++queried;
        return std::string("3 (1.5 MB)");
    });

    loop.RunFrame();
    EXPECT_EQ(DrawnPixelsTopLeft(device), 0);
    EXPECT_EQ(queried, 0) << "hidden lines are not computed";

    overlay.SetVisible(true);
    // A window that sizes itself to its text is measured in its first frame and shown from the next.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_GT(DrawnPixelsTopLeft(device), 500);
    // One call for the measuring frame and one for the shown frame; the earlier hidden frame added
    // none.
    EXPECT_EQ(queried, 2);
    EXPECT_NEAR(overlay.MeanFrameMilliseconds(), 1000.0f / 60.0f, 0.01f);
}

// F3 reaches the overlay the way every key does: polled by the window, handed on as it came.
TEST(DebugOverlayTest, F3PolledByTheWindowTogglesTheOverlay) {
    MainLoop loop;
    Window window{WindowOptions{.Width = 64, .Height = 48, .Headless = true}};
    GlRenderDevice device(window);
    DebugOverlay overlay(loop, device, false);
    window.PollEvents(loop.Notices());

    // A failed ASSERT leaves only this lambda, so the test carries on to the next expectation.
    auto press = [&](SDL_Keycode key, Uint8 repeat) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window.Id();
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        window.PollEvents(loop.Notices());
    };
    press(SDLK_F3, 0);
    EXPECT_TRUE(overlay.Visible());
    press(SDLK_F3, 1);
    EXPECT_TRUE(overlay.Visible()) << "a held key's repeats change nothing";
    press(SDLK_F2, 0);
    EXPECT_TRUE(overlay.Visible());
    press(SDLK_F3, 0);
    EXPECT_FALSE(overlay.Visible());
}
