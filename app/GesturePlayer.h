#pragma once
// Mouse gestures played out a step a frame through the window's event queue (SDL_PushEvent), so
// the game hears them as it hears a player's mouse. The owner calls Step() once a frame, after
// the frame is presented: what it pushes is polled at the start of the next frame. Positions are
// screen pixels from the bottom-left.
#include <deque>

#include "app/PuzzleGestures.h"
#include "engine/input/TestInput.h"

namespace tessera::app {

// How long a drag's travel lasts: a number of frames, or seconds of game time when set.
struct GesturePace {
    int Frames = 12;
    double Seconds = 0.0;
};

class GesturePlayer {
public:
    explicit GesturePlayer(engine::Input& input) : _input(input, engine::TestInput::Route::EventQueue) {}

    void Move(engine::Vector2 to);
    void Down(engine::Vector2 at);
    void Up(engine::Vector2 at);
    void Tap(engine::Vector2 at);
    void Drag(engine::Vector2 from, engine::Vector2 to, GesturePace pace);
    // A piece into its cell: from a panel slot the hand first moves a little sideways inside the
    // panel, then glides to the cell and lets go there.
    void Place(const PieceDrag& drag, GesturePace pace);
    // Down in one frame, up in the next, so the game sees it held for a frame.
    void Key(engine::InputKey key);

    engine::TestInput& Input() { return _input; }
    bool Busy() const { return !_actions.empty(); }
    // Pushes this frame's events, if any.
    void Step();

private:
    struct Action {
        enum class Kind { Move, Down, Up, Glide, KeyDown, KeyUp } Kind;
        engine::Vector2 From{0.0f};
        engine::Vector2 To{0.0f};
        GesturePace Pace;
        int FramesDone = 0;
        double StartTime = -1.0;
        engine::InputKey Key = engine::InputKey::ZoomIn;
    };

    // True when the action is over.
    bool Run(Action& action);

    engine::TestInput _input;
    std::deque<Action> _actions;
};

}  // namespace tessera::app
