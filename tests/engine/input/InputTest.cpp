/*
 * Checks how Input turns events into the state of a frame: touches with phases, pointer position,
 * zoom, pan, back and held keys. The tests feed events to the fixture's Input, through TestInput
 * or as hand-built SDL events wrapped in SystemEvent, and then call Update to start the next
 * frame. The order of events and Update calls is therefore the substance of each test, and an
 * extra or missing Update shifts the phases that follow. Touch lists are compared as text made by
 * Describe.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/runtime/detail/SystemEvent.h"

using namespace tessera::engine;
using ::testing::ElementsAre;

namespace {

// What a frame's touch list says, compactly: "0:Began@(100,200)".
std::vector<std::string> Describe(const Input& input) {
    // Indexed by the numeric value of the phase, so the order has to match TouchPhase; a value
    // above 4 would read past the end.
    static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> lines;
    for (const Touch& touch : input.Touches()) {
        char line[96];
        // The text also carries the movement since the last frame, as in
        // "0:Moved@(130,180)d(30,-20)". Coordinates are rounded to whole pixels, so differences
        // below a pixel do not show.
        std::snprintf(line, sizeof line, "%d:%s@(%.0f,%.0f)d(%.0f,%.0f)", touch.FingerId,
                      names[static_cast<int>(touch.Phase)], touch.Position.x, touch.Position.y,
                      touch.DeltaPosition.x, touch.DeltaPosition.y);
        lines.emplace_back(line);
    }
    return lines;
}

class InputTest : public ::testing::Test {
protected:
    // The size has to be known before mouse events arrive, because their y is flipped against the
    // height: SDL's y 100 becomes 600 - 100 = 500.
    InputTest() { input.SetScreenSize(800, 600); }
    Input input;
    // Declared after input because it is constructed from it, and members are initialized in the
    // order of declaration.
    TestInput test{input, TestInput::Route::Direct};
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    test.Down(0, {100, 200});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Began@(100,200)d(0,0)"));
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Stationary@(100,200)d(0,0)"));
    test.Move(0, {110, 190});
    // Two moves within one frame merge into one Moved. The delta runs from the last frame's
    // position, not from the first move: 130 - 100 = 30 and 180 - 200 = -20.
    test.Move(0, {130, 180});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Moved@(130,180)d(30,-20)"));
    // The release brings a new position of its own, so the Ended touch still has a delta: 135 -
    // 130 = 5.
    test.Up(0, {135, 180});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Ended@(135,180)d(5,0)"));
    input.Update();
    // An ended touch is listed for one frame only, while the pointer stays where the finger left
    // it.
    EXPECT_TRUE(Describe(input).empty());
    EXPECT_EQ(input.PointerPosition(), Vector2(135, 180));
}

TEST_F(InputTest, TapBetweenTwoFramesShowsBeganThenEnded) {
    // Down, up and down again before one frame: each change of the finger gets its own frame.
    test.Down(0, {50, 50});
    test.Up(0, {50, 50});
    test.Down(0, {60, 60});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Began@(50,50)d(0,0)"));
    // Nothing new is fed between these Updates; the changes still waiting come out one per frame.
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Ended@(50,50)d(0,0)"));
    input.Update();
    // A new touch starts with a zero delta, although the finger before it ended at (50,50).
    EXPECT_THAT(Describe(input), ElementsAre("0:Began@(60,60)d(0,0)"));
}

TEST_F(InputTest, FingersGetTheLowestFreeNumber) {
    test.Down(3, {10, 10});
    test.Down(5, {20, 20});
    input.Update();
    test.Up(3);
    input.Update();
    // The Update before this one reports finger 3 as Ended; this one drops it, which frees number
    // 0 for the next finger.
    input.Update();
    test.Down(9, {30, 30});
    input.Update();
    // Finger 9 takes the free 0 rather than 2. The list is not sorted by number: the touch that
    // has been down longer comes first.
    EXPECT_THAT(Describe(input), ElementsAre("1:Stationary@(20,20)d(0,0)", "0:Began@(30,30)d(0,0)"));
}

TEST_F(InputTest, FocusLossCancelsEveryFinger) {
    test.Down(0, {10, 10});
    input.Update();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Goes down ahead of the focus loss but in the same frame, so its Began has not been shown yet
    // when the cancel arrives.
    test.Down(1, {20, 20});
    input.HandleEvent(SystemEvent{focus});
    input.Update();
    // The finger that only just went down is cancelled in the next frame.
    EXPECT_THAT(Describe(input), ElementsAre("0:Canceled@(10,10)d(0,0)", "1:Began@(20,20)d(0,0)"));
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("1:Canceled@(20,20)d(0,0)"));
}

// Builds a left button event in SDL's window coordinates, with y counted downwards. The button's
// state field stays zero, so only the event type tells a press from a release.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The state mask says which buttons are down during the motion; without the left one this is a
// plain hover.
SDL_Event MouseMotion(int x, int y, bool pressed) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
    return event;
}

// Builds the finger event SDL derives from a mouse, marked by its touch id. The position is a
// fraction of the window, not pixels: 0.125 of a width of 800 is x 100.
SDL_Event MouseFinger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = SDL_MOUSE_TOUCHID;
    event.tfinger.fingerId = 0;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST_F(InputTest, MouseAloneActsAsOneFinger) {
    input.HandleEvent(SystemEvent{MouseMotion(100, 100, false)});
    input.Update();
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_TRUE(input.MousePresent());
    EXPECT_EQ(input.PointerPosition(), Vector2(100, 500));  // y flipped: origin bottom-left

    input.HandleEvent(SystemEvent{MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    input.Update();
    // The press had its Began frame in the Update above, so this motion shows as Moved, with 140 -
    // 100 = 40 as its delta.
    input.HandleEvent(SystemEvent{MouseMotion(140, 100, true)});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Moved@(140,500)d(40,0)"));
    EXPECT_TRUE(input.GetTouch(0).FromMouse);
    input.HandleEvent(SystemEvent{MouseButton(SDL_MOUSEBUTTONUP, 140, 100)});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Ended@(140,500)d(0,0)"));
}

TEST_F(InputTest, SynthesizedMouseFingersAreNotCountedTwice) {
    // What SDL 2.26 sends under X11 with its mouse-to-touch hint: the synthetic finger (device -1)
    // ahead of each mouse event.
    input.HandleEvent(SystemEvent{MouseFinger(SDL_FINGERDOWN, 0.125f, 0.5f)});
    // The same point as the finger event before it: 0.125 * 800 = 100 and 0.5 * 600 = 300.
    // ElementsAre also checks the length of the list, so a second touch for the same press would
    // fail the test.
    input.HandleEvent(SystemEvent{MouseButton(SDL_MOUSEBUTTONDOWN, 100, 300)});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Began@(100,300)d(0,0)"));
    input.HandleEvent(SystemEvent{MouseFinger(SDL_FINGERMOTION, 0.25f, 0.5f)});
    input.HandleEvent(SystemEvent{MouseMotion(200, 300, true)});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Moved@(200,300)d(100,0)"));
    input.HandleEvent(SystemEvent{MouseFinger(SDL_FINGERUP, 0.25f, 0.5f)});
    input.HandleEvent(SystemEvent{MouseButton(SDL_MOUSEBUTTONUP, 200, 300)});
    input.Update();
    EXPECT_THAT(Describe(input), ElementsAre("0:Ended@(200,300)d(0,0)"));
    input.Update();
    EXPECT_TRUE(input.Touches().empty());
}

TEST_F(InputTest, WheelIsZoomForOneFrame) {
    test.Wheel(1.0f);
    // Wheel steps within one frame add up: 1.0 + 0.5 = 1.5.
    test.Wheel(0.5f);
    input.Update();
    EXPECT_FLOAT_EQ(input.ZoomDelta(), 1.5f);
    input.Update();
    EXPECT_FLOAT_EQ(input.ZoomDelta(), 0.0f);

    SDL_Event flipped{};
    flipped.type = SDL_MOUSEWHEEL;
    // The integer y is left at zero, so the expected zoom can only come from preciseY. The flipped
    // direction reverses its sign, turning 2 into -2.
    flipped.wheel.preciseY = 2.0f;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleEvent(SystemEvent{flipped});
    input.Update();
    EXPECT_FLOAT_EQ(input.ZoomDelta(), -2.0f);
    EXPECT_TRUE(input.Touches().empty());  // the wheel never touches
}

TEST_F(InputTest, EscapeIsBackOnceNotWhileHeld) {
    int raised = 0;
    input.EventBackPressed.Add([&] { ++raised; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.HandleEvent(SystemEvent{key});
    input.Update();
    EXPECT_TRUE(input.BackPressed());
    key.key.repeat = 1;  // held down: the system repeats it
    input.HandleEvent(SystemEvent{key});
    input.Update();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(raised, 1);
    // A fresh press, with repeat cleared, so only the key code can keep it from counting as back.
    key.key.keysym.sym = SDLK_SPACE;
    key.key.repeat = 0;
    input.HandleEvent(SystemEvent{key});
    input.Update();
    EXPECT_FALSE(input.BackPressed());
}

// The right or middle button pans the view: it is no finger, and the pointer's movement while it
// is held is the frame's pan.
TEST_F(InputTest, RightOrMiddleButtonPansWithoutAFinger) {
    // Both rounds share one Input, so the release at the end of the first must leave no button
    // held for the second.
    for (Uint8 button : {Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_MIDDLE}}) {
        SCOPED_TRACE(static_cast<int>(button));
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        event.button.x = 100;
        event.button.y = 100;
        input.HandleEvent(SystemEvent{event});
        input.Update();
        EXPECT_TRUE(input.PanButtonHeld());
        EXPECT_TRUE(input.Touches().empty());

        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 130;
        motion.motion.y = 90;
        input.HandleEvent(SystemEvent{motion});
        motion.motion.x = 140;
        // Both motions fall into one frame, and the pan covers them together: from the press at
        // (100,100) to (140,90) is 40 to the right and, with y flipped, 10 up.
        input.HandleEvent(SystemEvent{motion});
        input.Update();
        EXPECT_EQ(input.PanDelta(), Vector2(40.0f, 10.0f)) << "y up on screen";
        // The button is still held here, but a pointer at rest pans by nothing.
        input.Update();
        EXPECT_EQ(input.PanDelta(), Vector2(0.0f));

        event.type = SDL_MOUSEBUTTONUP;
        input.HandleEvent(SystemEvent{event});
        input.Update();
        EXPECT_FALSE(input.PanButtonHeld());
    }
}

// A press and release of a pan button that does not move the pointer is a secondary click, for one
// frame; one that moved is only a pan.
TEST_F(InputTest, APanButtonReleasedWhereItWentDownIsASecondaryClick) {
    auto button = [this](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_RIGHT;
        event.button.x = x;
        event.button.y = y;
        input.HandleEvent(SystemEvent{event});
    };
    auto move = [this](int x, int y) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = y;
        input.HandleEvent(SystemEvent{motion});
    };
    struct Case {
        const char* Name;
        int MoveX;
        bool Click;
    };
    // A shift of 4 pixels still counts as a click and one of 30 does not, so the tolerance lies
    // somewhere between.
    for (const Case& c : {Case{"still", 100, true}, Case{"a small wobble", 104, true}, Case{"a pan", 130, false}}) {
        SCOPED_TRACE(c.Name);
        // Brings the pointer to the press point in a frame of its own, so that the way back from
        // the last round's end is not part of this press.
        move(100, 100);
        input.Update();
        button(SDL_MOUSEBUTTONDOWN, 100, 100);
        input.Update();
        EXPECT_FALSE(input.PanButtonClick()) << "not while held";
        // Motion and release share a frame, so the distance has to be noticed without an Update
        // between them.
        move(c.MoveX, 100);
        button(SDL_MOUSEBUTTONUP, c.MoveX, 100);
        input.Update();
        EXPECT_EQ(input.PanButtonClick().has_value(), c.Click);
        if (c.Click) {
            // The click is reported where the button came up: 104 for the wobble, not the 100
            // where it went down.
            EXPECT_FLOAT_EQ(input.PanButtonClick()->x, static_cast<float>(c.MoveX));
        }
        input.Update();
        EXPECT_FALSE(input.PanButtonClick()) << "for one frame";
    }
}

TEST_F(InputTest, ZoomAndArrowKeysAreHeldUntilReleasedOrFocusLost) {
    struct Case {
        SDL_Keycode Code;
        InputKey Key;
    };
    // Two key codes lead to ZoomIn, so the keypad's plus is checked as well as the equals key.
    const Case cases[] = {{SDLK_EQUALS, InputKey::ZoomIn}, {SDLK_KP_PLUS, InputKey::ZoomIn},
                          {SDLK_MINUS, InputKey::ZoomOut}, {SDLK_LEFT, InputKey::Left},
                          {SDLK_RIGHT, InputKey::Right},   {SDLK_UP, InputKey::Up},
                          {SDLK_DOWN, InputKey::Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.Code));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.Code;
        input.HandleEvent(SystemEvent{key});
        input.Update();
        EXPECT_TRUE(input.KeyHeld(c.Key));
        input.Update();
        EXPECT_TRUE(input.KeyHeld(c.Key)) << "held across frames";
        key.type = SDL_KEYUP;
        input.HandleEvent(SystemEvent{key});
        input.Update();
        EXPECT_FALSE(input.KeyHeld(c.Key));
    }

    test.Key(InputKey::Left, true);
    test.PanButton(true);
    input.Update();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Neither the key nor the button gets a release event; the focus loss alone has to let go of
    // both.
    input.HandleEvent(SystemEvent{focus});
    input.Update();
    EXPECT_FALSE(input.KeyHeld(InputKey::Left));
    EXPECT_FALSE(input.PanButtonHeld());
}

TEST_F(InputTest, ACapturedInputHidesWheelAndBackButKeepsTouches) {
    int raised = 0;
    input.EventBackPressed.Add([&] { ++raised; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;

    input.AddCapture();
    // Captures are counted, so it takes two removals to end this.
    input.AddCapture();
    test.Wheel(1.0f);
    input.HandleEvent(SystemEvent{key});
    // No mouse event accompanies this finger, so here the synthetic finger itself makes the one
    // touch counted below.
    input.HandleEvent(SystemEvent{MouseFinger(SDL_FINGERDOWN, 0.25f, 0.5f)});
    input.Update();
    EXPECT_TRUE(input.Captured());
    EXPECT_FLOAT_EQ(input.ZoomDelta(), 0.0f);
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(input.TouchCount(), 1) << "the event system still routes the pointer to the holder";

    input.RemoveCapture();
    EXPECT_TRUE(input.Captured()) << "one capture is still held";
    input.RemoveCapture();
    input.RemoveCapture();  // one too many is harmless
    // What was fed during the capture is dropped, not saved up: the zoom is 1 rather than 2, and
    // back has been raised once in total.
    test.Wheel(1.0f);
    input.HandleEvent(SystemEvent{key});
    input.Update();
    EXPECT_FALSE(input.Captured());
    EXPECT_FLOAT_EQ(input.ZoomDelta(), 1.0f);
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(raised, 1);
}

}  // namespace
