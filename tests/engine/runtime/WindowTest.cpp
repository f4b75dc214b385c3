#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/ApplicationNotices.h"
#include "engine/runtime/Window.h"

using namespace tessera::engine;

// The window needs no GL context of its own: it reports its drawable and takes its events alone.
TEST(WindowTest, HeadlessWindowReportsItsDrawableInPixels) {
    Window window{WindowOptions{.Width = 64, .Height = 48, .Headless = true}};
    EXPECT_EQ(window.Width(), 64);
    EXPECT_EQ(window.Height(), 48);
    EXPECT_FLOAT_EQ(window.PixelsPerPoint(), 1.0f);
    EXPECT_FALSE(window.VSync()) << "a headless window has no display to wait for";
    EXPECT_NE(window.Id(), 0u);
    EXPECT_EQ(Window::Current(), &window);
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

    auto push = [](Uint32 target, SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        event.window.windowID = target;
        SDL_PushEvent(&event);
    };
    push(SDL_GetWindowID(helper), SDL_WINDOWEVENT_HIDDEN);
    push(SDL_GetWindowID(helper), SDL_WINDOWEVENT_MINIMIZED);
    window.PollEvents(notices);
    EXPECT_TRUE(pauses.empty());
    push(window.Id(), SDL_WINDOWEVENT_HIDDEN);
    window.PollEvents(notices);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    SDL_DestroyWindow(helper);
}
