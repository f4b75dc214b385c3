#pragma once
// Touches and the pointer, frame by frame. SDL's events (fingers, the mouse, the wheel, keys) are
// queued as they are polled and applied once per frame in FramePhase::Input, so every system sees
// the same touches for the whole frame. The mouse's left button is one more finger: SDL's
// mouse-to-touch hint sends a synthetic finger (device -1) ahead of each mouse button and motion
// event; once such a finger was seen the mouse buttons themselves are ignored, so a press is never
// counted twice, and where they never come (pushed mouse events, drivers without the hint) the
// mouse buttons drive the finger directly. Desktop extras sit on top: the wheel as a zoom gesture
// and Escape (or a phone's back key) as back, the right or middle button as a pan of the view, and
// +/- and the arrow keys held down.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {

class MainLoop;
class Window;
struct SystemEvent;

class Input {
public:
    // Without a loop the owner calls Update() once per frame; without a window, events come from
    // HandleEvent or Enqueue and the screen size from SetScreenSize. With a window, the frame's
    // update polls the window first, so events polled this frame always count this frame whatever
    // order the phase hooks were added in.
    Input();
    explicit Input(MainLoop& loop, Window* window = nullptr);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The newest Input alive; HasCurrent() tells whether there is one.
    static Input& Current();
    static bool HasCurrent();

    // Applies the queued events: the touch list, the pointer, zoom and back for this frame.
    void Update();

    // Turns a window's polled event into queued input (events that are no input are ignored).
    void HandleEvent(const SystemEvent& event);
    // Queues an event as it is (tests without a window, or other sources of input).
    void Enqueue(const InputEvent& event);

    std::span<const Touch> Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const;
    // The touch of that finger, or null.
    const Touch* FindTouch(int fingerId) const;

    // Where the pointer is: the mouse, pressed or not, or the last finger that moved.
    Vector2 PointerPosition() const { return _pointerPosition; }
    // A mouse has been seen (desktop): hovering is meaningful.
    bool MousePresent() const { return _mousePresent; }
    // Wheel steps this frame, positive to zoom in (none while the input is captured).
    float ZoomDelta() const { return Captured() ? 0.0f : _zoomDelta; }
    // The right or middle mouse button is held (it pans the view; it is no finger); never while
    // the input is captured.
    bool PanButtonHeld() const { return !Captured() && _panButtons > 0; }
    // How far the pointer moved this frame while a pan button was held, in pixels.
    Vector2 PanDelta() const { return Captured() ? Vector2(0.0f) : _panDelta; }
    // Where a pan button was pressed and released this frame without the pointer moving more than
    // a few pixels in between: a secondary click, not a pan (never while the input is captured).
    std::optional<Vector2> PanButtonClick() const { return Captured() ? std::nullopt : _panClick; }
    // +/- or an arrow key is held (never while the input is captured).
    bool KeyHeld(InputKey key) const { return !Captured() && _keysHeld[static_cast<int>(key)]; }
    // Escape or the back key went down this frame (never while the input is captured).
    bool BackPressed() const { return !Captured() && _backPressed; }
    // Raised in the input phase when BackPressed() is true.
    Event<> EventBackPressed;

    // Something over the whole screen (an ad) takes the input: while any capture is held, nothing
    // under it hears the wheel or back, and code that reads touches itself (gestures on the board)
    // asks Captured() first. Pointer events still go through the event system, where the holder's
    // full-screen widgets lie on top of everything and take every press.
    void AddCapture() { ++_captures; }
    void RemoveCapture() { _captures = _captures > 0 ? _captures - 1 : 0; }
    bool Captured() const { return _captures > 0; }

    // The drawable in pixels (fingers arrive normalised to it).
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);
    // Drawable pixels per window point (mouse coordinates are in points).
    float PixelsPerPoint() const { return _pixelsPerPoint; }

    Window* AttachedWindow() const { return _window; }
    MainLoop* AttachedLoop() const { return _loop; }
    // SDL's synthetic mouse fingers have been seen, so mouse buttons are left to them.
    bool MouseFingersSeen() const { return _mouseFingersSeen; }

private:
    struct Slot {
        Touch State;
        std::int64_t Device = 0;
        std::int64_t Finger = 0;
        Vector2 LastFramePosition{0.0f};
        bool Began = false;
        bool Ended = false;
    };

    void BeginFrame();
    void CancelAll();
    void ReleaseButtonsAndKeys();
    bool IsDeferred(std::int64_t device, std::int64_t finger) const;
    // False when the event must wait for the next frame (a second change of the same finger).
    bool Apply(const InputEvent& event);
    void FinishFrame();
    Slot* FindSlot(std::int64_t device, std::int64_t finger);
    int FreeFingerId() const;
    void RefreshScreen();
    double SecondsUntilFrameNeeded() const;
    Vector2 FingerPixels(float x, float y) const;
    Vector2 MousePixels(int x, int y) const;

    MainLoop* _loop = nullptr;
    Window* _window = nullptr;
    Subscription _phase = 0;
    Subscription _events = 0;
    Subscription _demand = 0;
    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _processing;
    std::vector<std::pair<std::int64_t, std::int64_t>> _deferredFingers;
    std::vector<Slot> _slots;
    std::vector<Touch> _touches;
    Vector2 _pointerPosition{0.0f};
    float _zoomDelta = 0.0f;
    bool _backPressed = false;
    int _panButtons = 0;
    Vector2 _panDelta{0.0f};
    Vector2 _panPressPosition{0.0f};
    bool _panMoved = false;
    std::optional<Vector2> _panClick;
    bool _keysHeld[InputKeyCount] = {};
    int _captures = 0;
    bool _mousePresent = false;
    bool _mouseFingersSeen = false;
    int _screenWidth = 1280;
    int _screenHeight = 720;
    float _pixelsPerPoint = 1.0f;
    Input* _previous = nullptr;
};

}  // namespace tessera::engine
