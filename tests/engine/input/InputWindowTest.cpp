// Input fed the way the game gets it: SDL events pushed onto the queue of a real (headless) window
// and polled by the frame loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FakeRaycaster.h"
#include "PointerRecorder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using namespace tessera::engine::test;
using ::testing::ElementsAre;

namespace {

class InputWindowTest : public ::testing::Test {
protected:
    static WindowOptions Options() {
        WindowOptions options;
        options.Width = 320;
        options.Height = 240;
        options.Headless = true;
        return options;
    }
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

}  // namespace
