// Input fed the way the game gets it: SDL events pushed onto the queue of a real (headless) window
// and polled by the frame loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "FakeRaycaster.h"
#include "PointerRecorder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using namespace tessera::engine::test;
using ::testing::ElementsAre;

namespace {

class InputWindowTest : public ::testing::Test {
public:
    static WindowOptions Options() {
        WindowOptions options;
        options.Width = 320;
        options.Height = 240;
        options.Headless = true;
        return options;
    }

protected:
    MainLoop loop{tessera::tests::FixedSteps()};
    Window window{Options()};
    Input input{loop, &window};
    EventSystem events{loop, input};
    TestInput test{input};
};

TEST_F(InputWindowTest, PushedFingerEventsGiveTouchPhases) {
    test.Down(0, {32, 48});
    loop.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_NEAR(input.GetTouch(0).Position.x, 32.0f, 1e-3f);
    EXPECT_NEAR(input.GetTouch(0).Position.y, 48.0f, 1e-3f);
    EXPECT_FALSE(input.GetTouch(0).FromMouse);
    loop.RunFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
    test.Move(0, {64, 40});
    loop.RunFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_NEAR(input.GetTouch(0).DeltaPosition.x, 32.0f, 1e-3f);
    EXPECT_NEAR(input.GetTouch(0).DeltaPosition.y, -8.0f, 1e-3f);
    test.Up(0);
    loop.RunFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    loop.RunFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputWindowTest, PushedMouseIsOneFingerAndThePointerFollowsIt) {
    test.Hover({100, 100});
    loop.RunFrame();
    EXPECT_EQ(input.PointerPosition(), Vector2(100, 100));
    EXPECT_EQ(input.TouchCount(), 0);
    test.Down(TestInput::Mouse, {100, 100});
    loop.RunFrame();
    test.Move(TestInput::Mouse, {120, 90});
    loop.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.GetTouch(0).FromMouse);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).Position, Vector2(120, 90));
    EXPECT_EQ(input.PointerPosition(), Vector2(120, 90));
    test.Up(TestInput::Mouse);
    loop.RunFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
}

TEST_F(InputWindowTest, ScriptedTapAndBackThroughTheLoop) {
    Scene scene;
    std::vector<std::string> journal;
    SceneObject& button = scene.CreateObject("Button");
    button.AddComponent<PointerRecorder>(&journal);
    FakeRaycaster canvas{10};
    canvas.Add({10, 10, 100, 50}, button);
    events.AddRaycaster(canvas);
    int backs = 0;
    input.EventBackPressed.Add([&] { ++backs; });

    test.Tap({50, 30});
    test.Tap({200, 200});  // beside it
    test.PressBack();
    loop.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Button.Down", "Button.Up", "Button.Click"));
    EXPECT_EQ(backs, 1);
}

TEST_F(InputWindowTest, CoroutineDragPlaysOneStepPerFrame) {
    auto drag = test.DragAsync({10, 10}, {40, 10}, 3);
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int frame = 0; frame < 8 && !drag.IsCompleted(); ++frame) {
        loop.RunFrame();
        for (const Touch& touch : input.Touches()) {
            phases.push_back(touch.Phase);
            xs.push_back(std::round(touch.Position.x));
        }
    }
    EXPECT_TRUE(drag.IsCompletedSuccessfully());
    EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                    TouchPhase::Moved, TouchPhase::Ended));
    EXPECT_THAT(xs, ElementsAre(10, 20, 30, 40, 40));
}

// At rest the loop sleeps in the window's event wait; a click from outside (here another thread,
// as the system would) wakes it, and the very next frame has it.
TEST(InputWindowRestTest, AClickAfterALongRestIsHandledInTheNextFrame) {
    MainLoop loop;  // real time: the pacer may rest
    Window window{InputWindowTest::Options()};
    Input input{loop, &window};
    loop.Pacer().Sleeper = [](double) {};  // no frame cap: only the event wait is under test
    ASSERT_TRUE(loop.Pacer().EventWaiter);
    auto waitForEvent = loop.Pacer().EventWaiter;
    std::vector<double> waits;
    std::int64_t frameAfterWait = 0;
    std::thread clicker;
    loop.Pacer().EventWaiter = [&](double seconds) {
        waits.push_back(seconds);
        if (waits.size() > 1) {
            waitForEvent(seconds);  // woken by something else of the system's first
            frameAfterWait = Time::FrameCount() + 1;
            return;
        }
        // A long rest: nothing but the click ends it.
        clicker = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SDL_Event event{};
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            event.button.x = 40;
            event.button.y = 30;
            SDL_PushEvent(&event);
        });
        waitForEvent(seconds);
        frameAfterWait = Time::FrameCount() + 1;
    };
    std::int64_t clickFrame = 0;
    loop.On(FramePhase::Update, [&] {
        if (input.TouchCount() > 0 && clickFrame == 0) {
            clickFrame = Time::FrameCount();
            loop.RequestQuit();
        }
    });
    // The window's own start-up events must not count as the click.
    window.PollEvents(loop.Notices());
    loop.Run();
    clicker.join();
    ASSERT_FALSE(waits.empty());
    for (double wait : waits) {
        EXPECT_EQ(wait, FramePacer::Never);
    }
    EXPECT_EQ(clickFrame, frameAfterWait);
}

}  // namespace

namespace {

// A rest without a timeout ends when another thread wakes the window (a sound thread whose track
// ended), and the wake is no input: the frame it starts sees no touch. Other system events may end
// a rest first; rests go on until the engine's event is in the queue. A watchdog ends a rest that
// nothing would end, so that a lost wake fails the test rather than hanging it.
TEST(InputWindowRestTest, AWakeFromAnotherThreadEndsARestWithoutInput) {
    Window window{InputWindowTest::Options()};
    MainLoop loop;
    Input input{loop, &window};
    window.PollEvents(loop.Notices());
    std::atomic<bool> watchdogFired{false};
    std::atomic<bool> done{false};
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Window::WakeFromAnyThread();
    });
    std::thread watchdog([&] {
        for (int tenth = 0; tenth < 100 && !done; ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!done) {
            watchdogFired = true;
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        }
    });
    SDL_Event queued[8];
    while (true) {
        window.WaitForEvent(FramePacer::Never);
        SDL_PumpEvents();
        if (SDL_PeepEvents(queued, 8, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT) > 0) {
            break;
        }
        window.PollEvents(loop.Notices());
    }
    done = true;
    waker.join();
    watchdog.join();
    EXPECT_FALSE(watchdogFired) << "the wake did not end the rest";
    loop.RunFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
