#pragma once
// Scripted input for tests and journeys: touches, the mouse, the wheel and the back key, injected
// as SDL events through SDL_PushEvent (they reach the event queue unchanged and go the same way
// as real ones: a window's poll, then Input) or, without a window, straight into Input's queue.
// Positions are screen pixels, origin bottom-left. Gestures play out frame by frame: each step is
// injected and then one frame runs (the current main loop's frame, or Input::Update and
// EventSystem::Process when there is no loop; SetFrameRunner replaces that), or, in coroutines,
// each step waits for the next frame.
#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Task.h"

namespace tessera::engine {

class TestInput {
public:
    enum class Route {
        EventQueue,  // SDL_PushEvent; needs SDL's events running (a Window does that)
        Direct,      // Input::Enqueue
    };
    // The finger number that means the mouse's left button in the calls below.
    static constexpr int Mouse = -1;
    // The touch device the injected fingers come from.
    static constexpr std::int64_t TouchDevice = 7;

    explicit TestInput(Input& input, Route route = Route::EventQueue);

    // One step each. A finger (0 and up) is a touch; Mouse sends mouse motion and buttons.
    void Down(int finger, Vector2 position);
    void Move(int finger, Vector2 position);
    void Up(int finger, Vector2 position);
    void Up(int finger);  // where it is
    // The system takes the finger away (always straight into the queue: SDL has no such event).
    void Cancel(int finger);
    // The mouse moves without a button down (hovering).
    void Hover(Vector2 position);
    // Wheel steps, positive away from the user (zoom in).
    void Wheel(float steps);
    // Escape goes down and up.
    void PressBack();
    // The right mouse button (a pan of the view) goes down or up where the mouse is.
    void PanButton(bool down);
    // +/- or an arrow key goes down or up.
    void Key(InputKey key, bool down);

    void SetFrameRunner(std::function<void()> runFrame) { _runFrame = std::move(runFrame); }
    void RunFrame();
    void RunFrames(int count);

    // Gestures, a frame after every step.
    void Tap(Vector2 at, int finger = 0);
    // Down at `from`, `moveFrames` even steps to `to` (at least one), up at `to`.
    void Drag(Vector2 from, Vector2 to, int moveFrames, int finger = 0);
    // The same with the right mouse button.
    void PanDrag(Vector2 from, Vector2 to, int moveFrames);
    // The same, waiting a frame after every step instead of running one.
    Task<> TapAsync(Vector2 at, int finger = 0);
    Task<> DragAsync(Vector2 from, Vector2 to, int moveFrames, int finger = 0);

private:
    struct KnownFinger {
        int Number;
        Vector2 Position;
    };

    void SendFinger(InputEventKind kind, int finger, Vector2 position);
    void MouseButton(bool down, Vector2 position);
    void MouseMotion(Vector2 position);
    Vector2& Where(int finger);

    Input& _input;
    Route _route;
    std::function<void()> _runFrame;
    std::vector<KnownFinger> _fingers;
    Vector2 _mouse{0.0f};
    bool _mouseDown = false;
    bool _panDown = false;
};

}  // namespace tessera::engine
