// The widget test screen played by scripted touches: the events go through SDL's queue, the
// window's poll, Input and the event system, frame by frame in a real main loop, and every step
// is checked in the drawn pixels. Screenshots of each step go to ui-scripted-<step>.png in the
// test output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/ui/CanvasRaycasters.h"
#include "tests/engine/ui/WidgetScreenFixture.h"

namespace tessera::engine::test {

namespace {

class UiScriptedInputRenderTest : public WidgetScreenFixture {
protected:
    UiScriptedInputRenderTest() {
        AddCanvasRaycasters(_events);
        BuildScreen();
        Frame();
    }

    void Save(const std::string& step) const {
        _pixels.Save("ui-scripted-" + step + ".png");
    }

    // Pixels of any of the scroll view's piece colours outside the viewport.
    int PiecePixelsOutsideViewport() const {
        int outside = 0;
        for (const Color& color : {Red, Yellow, Green, Magenta}) {
            outside += CountInsideOutside(color, ScreenRect(*_viewport)).second;
        }
        return outside;
    }

    bool InsideViewport(Vector2 screen) const {
        const RectInt view = ScreenRect(*_viewport);
        return screen.x >= static_cast<float>(view.X) && screen.x < static_cast<float>(view.XMax()) &&
               screen.y >= static_cast<float>(view.Y) && screen.y < static_cast<float>(view.YMax());
    }

    Input _input{_loop, &_window};
    EventSystem _events{_loop, _input};
    TestInput _test{_input, TestInput::Route::EventQueue};
};

}  // namespace

TEST_F(UiScriptedInputRenderTest, TapOnTheButtonClicksOnceAndShowsThePressedLookWhileHeld) {
    Button& play = *_buttons[0];
    const RectTransform& rect = play.Object().GetComponent<Image>()->Rect();
    int clicks = 0;
    play.EventClick.Add([&clicks] { ++clicks; });
    // The centre column under the label, where only the button's own colour shows.
    const Vector2 sample = Screen(rect, {0.5f, 0.12f});
    ASSERT_TRUE(Near(At(sample), ButtonNormal));

    _test.Down(0, Screen(rect, {0.5f, 0.5f}));
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(Near(At(sample), ButtonPressed)) << "held, frame " << frame;
    }
    EXPECT_EQ(clicks, 0);  // a press alone is no click
    Save("button-held");

    _test.Up(0);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Near(At(sample), ButtonNormal));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Near(At(sample), ButtonNormal));
    Save("button");

    // The disabled button neither clicks nor changes its look.
    Button& disabled = *_buttons[2];
    int disabledClicks = 0;
    disabled.EventClick.Add([&disabledClicks] { ++disabledClicks; });
    const RectTransform& disabledRect = disabled.Object().GetComponent<Image>()->Rect();
    _test.Tap(Screen(disabledRect, {0.5f, 0.5f}));
    Frame();
    EXPECT_EQ(disabledClicks, 0);
    EXPECT_TRUE(Near(At(disabledRect, {0.5f, 0.12f}), ButtonDisabled));
}

TEST_F(UiScriptedInputRenderTest, DraggingTheSliderHandleMovesTheValueAndTheFill) {
    _slider->SetValue(0.0f);
    Frame();
    std::vector<float> reported;
    _slider->EventValueChanged.Add([&reported](float value) { reported.push_back(value); });
    const Vector2 start = Screen(_handle->Rect(), {0.5f, 0.5f});
    const Vector2 end = Screen(*_sliderRect, {0.75f, 0.5f});
    const Vector2 becomesFilled = Screen(*_sliderRect, {0.6f, 0.5f});
    const Vector2 staysEmpty = Screen(*_sliderRect, {0.9f, 0.5f});
    EXPECT_TRUE(Near(At(becomesFilled), TrackColor));
    EXPECT_TRUE(Near(At(*_sliderRect, {0.01f, 0.5f}), HandleColor));  // the handle at the start

    _test.Down(0, start);
    Frame();
    EXPECT_FLOAT_EQ(_slider->Value(), 0.0f);  // pressing the handle does not move it
    constexpr int Steps = 8;
    for (int i = 1; i <= Steps; ++i) {
        const Vector2 finger = glm::mix(start, end, static_cast<float>(i) / Steps);
        _test.Move(0, finger);
        Frame();
        EXPECT_TRUE(Near(At(finger), HandlePressed)) << "the handle follows the finger, step " << i;
    }
    _test.Up(0);
    Frame();

    // The handle kept the finger where it took it: the value is the finger's travel over the track.
    const float trackWidth = Screen(*_sliderRect, {1, 0.5f}).x - Screen(*_sliderRect, {0, 0.5f}).x;
    EXPECT_NEAR(_slider->Value(), (end.x - start.x) / trackWidth, 0.005f);
    EXPECT_NEAR(_slider->Value(), 0.75f, 0.01f);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_FLOAT_EQ(reported.back(), _slider->Value());

    EXPECT_TRUE(Near(At(becomesFilled), FillColor));
    EXPECT_TRUE(Near(At(*_sliderRect, {0.3f, 0.5f}), FillColor));
    EXPECT_TRUE(Near(At(staysEmpty), TrackColor));
    EXPECT_TRUE(Near(At(end), HandleColor));  // the handle under where the finger let go
    Save("slider");
}

TEST_F(UiScriptedInputRenderTest, FlungScrollViewGlidesOnThenRestsAtItsEndAndClipsItsContent) {
    // The content is 820 high in a 460 viewport: it scrolls from 0 (top) to 360 (bottom).
    const float range = _content->GetRect().Height - _viewport->GetRect().Height;
    ASSERT_NEAR(range, 360.0f, 0.5f);
    const Vector2 greenAtRest = Screen(*_slots[1], {0.5f, 0.5f});
    ASSERT_TRUE(Near(At(greenAtRest), Green));
    const int greenShown = CountInsideOutside(Green, ScreenRect(*_viewport)).first;

    // A quick flick upwards: five frames of 40 pixels, then the finger lifts.
    const Vector2 from = Screen(*_viewport, {0.5f, 0.2f});
    _test.Down(0, from);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        _test.Move(0, from + Vector2(0.0f, 40.0f * static_cast<float>(i)));
        Frame();
    }
    // It followed the finger from where the drag began (the first step, past the drag
    // threshold): 160 pixels, in canvas units.
    EXPECT_NEAR(_content->AnchoredPosition().y, 160.0f / _canvas->ScaleFactor(), 1.0f);
    _test.Up(0);
    Frame();
    const float releasedAt = _content->AnchoredPosition().y;
    EXPECT_GT(_scroll->Velocity().y, 100.0f);
    Save("scroll-released");

    // Gliding: it keeps moving after the finger left, and its pixels go with it.
    std::vector<float> positions{releasedAt};
    int frames = 0;
    bool sawGreenMove = false;
    // Until it has come to rest (a glide ends with zero speed; a spring-back creeps to the edge).
    while (frames < 600 && (frames < 5 || _scroll->Velocity().y != 0.0f ||
                            std::abs(positions.back() - positions[positions.size() - 2]) > 0.01f)) {
        Frame();
        ++frames;
        positions.push_back(_content->AnchoredPosition().y);
        const Vector2 green = Screen(*_slots[1], {0.5f, 0.5f});
        if (InsideViewport(green)) {
            EXPECT_TRUE(Near(At(green), Green)) << "frame " << frames << " at y " << green.y;
            sawGreenMove = sawGreenMove || green.y > greenAtRest.y + 20.0f;
        }
        if (frames == 4) {
            EXPECT_EQ(PiecePixelsOutsideViewport(), 0);
            Save("scroll-gliding");
        }
    }
    ASSERT_GT(positions.size(), 4u);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_GT(positions[i], positions[i - 1]) << "glide frame " << i;
    }
    EXPECT_TRUE(sawGreenMove);
    EXPECT_LT(frames, 600) << "still moving after ten seconds";

    // At rest at the end of its range (sprung back if the fling carried it past), and it stays.
    EXPECT_GT(*std::max_element(positions.begin(), positions.end()), releasedAt + 20.0f);
    EXPECT_NEAR(_content->AnchoredPosition().y, range, 0.5f);
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_NEAR(_content->AnchoredPosition().y, range, 0.5f);
    }
    EXPECT_NEAR(_scroll->VerticalNormalizedPosition(), 0.0f, 0.002f);

    // Where the green piece was, the last slot shows now (the content 360 further up): the first
    // slot's pieces are gone, of the green one only a strip at the top edge is left, and nothing
    // of any piece shows past the viewport.
    EXPECT_TRUE(Near(At(greenAtRest), SlotColor));
    const RectInt view = ScreenRect(*_viewport);
    EXPECT_EQ(CountInsideOutside(Red, view).first, 0);
    EXPECT_EQ(CountInsideOutside(Yellow, view).first, 0);
    EXPECT_LT(CountInsideOutside(Green, view).first, greenShown / 8);
    EXPECT_FALSE(InsideViewport(Screen(*_slots[1], {0.5f, 0.5f})));
    EXPECT_GT(CountInsideOutside(Magenta, view).first, 100);
    EXPECT_EQ(PiecePixelsOutsideViewport(), 0);
    Save("scroll");
}

TEST_F(UiScriptedInputRenderTest, TheMouseOverAButtonLightsItAndAPressShrinksItUntilTheRelease) {
    Button& play = *_buttons[0];
    play.SetPressedScale(0.9f);
    const RectTransform& rect = play.Object().GetComponent<Image>()->Rect();
    const Vector2 centre = Screen(rect, {0.5f, 0.5f});
    const Vector2 sample = Screen(rect, {0.5f, 0.12f});
    // Just inside the left edge at rest: outside the button once a press shrinks it towards its
    // pivot (its upper-right corner).
    const Vector2 edge = Screen(rect, {0.02f, 0.5f});
    const Vector2 away = Screen(rect, {0.5f, -1.0f});

    _test.Hover(away);
    Frame();
    ASSERT_TRUE(Near(At(sample), ButtonNormal));
    _test.Hover(centre);
    Frame();
    EXPECT_TRUE(Near(At(sample), ButtonHovered)) << "the mouse over the button";
    Save("button-hovered");

    _test.Down(TestInput::Mouse, centre);
    Frame();
    EXPECT_TRUE(Near(At(sample), ButtonPressed));
    EXPECT_EQ(Vector3(0.9f), play.GetTransform().LocalScale());
    EXPECT_FALSE(Near(At(edge), ButtonPressed)) << "a pressed button is drawn smaller";
    Save("button-mouse-pressed");

    _test.Up(TestInput::Mouse, centre);
    Frame();
    // Released where it was pressed: the mouse still hovers over it, at its full size again.
    EXPECT_TRUE(Near(At(sample), ButtonHovered));
    EXPECT_TRUE(Near(At(edge), ButtonHovered));
    EXPECT_EQ(Vector3(1.0f), play.GetTransform().LocalScale());

    _test.Hover(away);
    Frame();
    EXPECT_TRUE(Near(At(sample), ButtonNormal)) << "the mouse gone";

    // A disabled button keeps its disabled look under the mouse.
    const RectTransform& disabledRect = _buttons[2]->Object().GetComponent<Image>()->Rect();
    _test.Hover(Screen(disabledRect, {0.5f, 0.5f}));
    Frame();
    EXPECT_TRUE(Near(At(disabledRect, {0.5f, 0.12f}), ButtonDisabled));
}

TEST_F(UiScriptedInputRenderTest, ARoundedImageCutsItsCornersAndKeepsItsEdges) {
    Image* found = _buttons[0]->Object().GetComponent<Image>();
    ASSERT_NE(found, nullptr);
    Image& image = *found;
    image.SetCornerRadius(40.0f);
    Frame();
    const RectTransform& rect = image.Rect();
    // 300 x 100: the corner pixel lies well outside a 40-unit arc, the middle of each edge inside.
    EXPECT_FALSE(Near(At(rect, {0.01f, 0.02f}), ButtonNormal));
    EXPECT_FALSE(Near(At(rect, {0.99f, 0.98f}), ButtonNormal));
    EXPECT_TRUE(Near(At(rect, {0.5f, 0.04f}), ButtonNormal));
    EXPECT_TRUE(Near(At(rect, {0.02f, 0.5f}), ButtonNormal));
    Save("button-rounded");

    image.SetCornerRadius(0.0f);
    Frame();
    EXPECT_TRUE(Near(At(rect, {0.01f, 0.02f}), ButtonNormal)) << "square again";
}

}  // namespace tessera::engine::test
