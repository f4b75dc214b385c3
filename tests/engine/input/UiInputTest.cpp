// The event system driving real widgets: the canvas's own raycaster, a button and a scroll view,
// fed by scripted touches frame by frame through the main loop.
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/MainLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRaycasters.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestLoop.h"

namespace tessera::engine::test {

namespace {

Placement Centered(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

class UiInputTest : public testing::Test {
protected:
    UiInputTest() {
        camera.SetTargetSize(1920, 1080);
        tree.Canvas->SetWorldCamera(&camera);
        tree.CanvasObject.AddComponent<GraphicRaycaster>();
        tree.Scene.Attach(loop);
        input.SetScreenSize(1920, 1080);
        AddCanvasRaycasters(events);
    }
    ~UiInputTest() override { tree.Scene.Detach(); }

    // Canvas units from the canvas centre to screen pixels (one to one at 1920 x 1080).
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(960.0f, 540.0f); }

    Button& AddButton(const std::string& name, RectTransform& parent, const Placement& placement) {
        RectTransform& rect = tree.Add(name, parent, placement);
        rect.Object().AddComponent<Image>();
        auto& button = rect.Object().AddComponent<Button>();
        button.EventClick.Add([this] { ++clicks; });
        return button;
    }

    MainLoop loop{tests::FixedSteps()};
    UiTree tree;
    Camera camera;
    Input input{loop};
    EventSystem events{loop, input};
    TestInput test{input, TestInput::Route::Direct};
    int clicks = 0;
};

TEST_F(UiInputTest, ButtonClicksForATapAndNotForAPressReleasedElsewhere) {
    AddButton("Button", tree.Root(), Centered({0, 0}, {200, 100}));
    test.Tap(Screen({50, 20}));
    EXPECT_EQ(clicks, 1);
    test.Tap(Screen({50, 20}), TestInput::Mouse);
    EXPECT_EQ(clicks, 2);

    test.Down(0, Screen({0, 0}));
    test.RunFrame();
    test.Move(0, Screen({400, 0}));
    test.RunFrame();
    test.Up(0, Screen({400, 0}));
    test.RunFrame();
    test.Down(0, Screen({400, 0}));
    test.RunFrame();
    test.Up(0, Screen({0, 0}));
    test.RunFrame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, DragOnAButtonInAScrollViewScrollsAndDoesNotClick) {
    // A vertical list: a 400 x 300 viewport with a 1000-high content anchored at its top, and a
    // button as its first row.
    RectTransform& viewport = tree.Add("Scroll", tree.Root(), Centered({0, 0}, {400, 300}));
    viewport.Object().AddComponent<Image>();
    viewport.Object().AddComponent<RectMask>();
    RectTransform& content = tree.Add("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    auto& scroll = viewport.Object().AddComponent<ScrollView>();
    scroll.SetContent(&content);
    AddButton("Row", content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});

    // The first row's middle is 50 under the viewport's top edge (y = 150).
    test.Drag(Screen({0, 100}), Screen({0, 220}), 6);
    EXPECT_EQ(clicks, 0);
    const float released = content.AnchoredPosition().y;
    EXPECT_GT(released, 90.0f);  // followed the finger, less the drag threshold
    EXPECT_LE(released, 120.0f);
    // It glides on after the fling and comes to rest inside its range.
    test.RunFrames(5);
    EXPECT_GT(content.AnchoredPosition().y, released);
    test.RunFrames(600);
    EXPECT_NEAR(scroll.Velocity().y, 0.0f, 1.0f);
    EXPECT_LE(content.AnchoredPosition().y, 700.0f + 0.5f);
}

}  // namespace

}  // namespace tessera::engine::test
