#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/runtime/ApplicationNotices.h"
#include "engine/runtime/Window.h"
#include "tests/support/TestOutput.h"

using namespace tessera::engine;

TEST(WindowTest, HeadlessContextIsGlEs3AndReadsBackTheClearedColour) {
    WindowOptions options;
    options.Width = 64;
    options.Height = 48;
    options.Headless = true;
    Window window(options);
    EXPECT_NE(window.GlVersion().find("OpenGL ES 3"), std::string::npos) << window.GlVersion();
    glViewport(0, 0, 64, 48);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top half green: read-back must come top row first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 24, 64, 24);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const auto pixels = window.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(at(10, 2)[1], 255);
    EXPECT_EQ(at(10, 2)[0], 0);
    EXPECT_EQ(at(10, 45)[0], 255);
    EXPECT_EQ(at(10, 45)[1], 0);

    const auto file = tessera::tests::TestOutputFile("window-cleared.png");
    Screenshot::Capture(window, file);
    EXPECT_GT(std::filesystem::file_size(file), 8u);
}

// Only the game window's own events pause and resume the game: another window of the process (the
// texture upload thread's hidden helper) being hidden or shown must not.
TEST(WindowTest, OnlyItsOwnWindowEventsPauseTheGame) {
    WindowOptions options;
    options.Width = 64;
    options.Height = 48;
    options.Headless = true;
    Window window(options);
    SDL_Window* helper = SDL_CreateWindow("helper", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    ASSERT_NE(helper, nullptr) << SDL_GetError();
    ApplicationNotices notices;
    std::vector<bool> pauses;
    notices.EventPause.Add([&](bool paused) { pauses.push_back(paused); });
    window.PollEvents(notices);
    pauses.clear();

    auto push = [](SDL_Window* target, SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        event.window.windowID = SDL_GetWindowID(target);
        SDL_PushEvent(&event);
    };
    push(helper, SDL_WINDOWEVENT_HIDDEN);
    push(helper, SDL_WINDOWEVENT_MINIMIZED);
    window.PollEvents(notices);
    EXPECT_TRUE(pauses.empty());
    push(window.NativeWindow(), SDL_WINDOWEVENT_HIDDEN);
    window.PollEvents(notices);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    SDL_DestroyWindow(helper);
}
