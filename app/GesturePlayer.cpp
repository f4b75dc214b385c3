/*
 * Turns mouse and key gestures into a queue of small actions and plays that queue one step at a
 * time. The gesture methods only append to _actions; nothing reaches the input until Step() passes
 * the front action to Run(), which pushes its event through _input and answers whether the action
 * is over. Finished actions are popped, so the parts of a gesture are heard in the order they were
 * queued, and gestures queued together play one after another.
 */
#include "app/GesturePlayer.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/runtime/Time.h"

namespace tessera::app {

using engine::TestInput;
using engine::Vector2;

void GesturePlayer::Move(Vector2 to) {
    _actions.push_back({Action::Kind::Move, to, to, {}});
}

void GesturePlayer::Down(Vector2 at) {
    _actions.push_back({Action::Kind::Down, at, at, {}});
}

void GesturePlayer::Up(Vector2 at) {
    _actions.push_back({Action::Kind::Up, at, at, {}});
}

void GesturePlayer::Tap(Vector2 at) {
    Move(at);
    Down(at);
    Up(at);
}

void GesturePlayer::Drag(Vector2 from, Vector2 to, GesturePace pace) {
    Move(from);
    Down(from);
    _actions.push_back({Action::Kind::Glide, from, to, pace});
    Up(to);
}

void GesturePlayer::Place(const PieceDrag& drag, GesturePace pace) {
    if (!drag.FromPanel) {
        Drag(drag.From, drag.To, pace);
        return;
    }
    // Sideways: the panel scrolls up and down only, so it stays where it is.
    const Vector2 grip = drag.From + Vector2(-12.0f, 0.0f);
    Move(drag.From);
    Down(drag.From);
    // A pace of zero seconds selects counting by frames, so this nudge takes two steps whatever
    // pace the caller chose: 6 pixels left, then 12. The second glide starts from that grip.
    _actions.push_back({Action::Kind::Glide, drag.From, grip, GesturePace{2, 0.0}});
    _actions.push_back({Action::Kind::Glide, grip, drag.To, pace});
    Up(drag.To);
}

void GesturePlayer::Key(engine::InputKey key) {
    Action down{Action::Kind::KeyDown, Vector2(0.0f), Vector2(0.0f), {}};
    down.Key = key;
    _actions.push_back(down);
    Action up{Action::Kind::KeyUp, Vector2(0.0f), Vector2(0.0f), {}};
    up.Key = key;
    _actions.push_back(up);
}

bool GesturePlayer::Run(Action& action) {
    switch (action.Kind) {
        case Action::Kind::KeyDown:
        case Action::Kind::KeyUp:
            _input.Key(action.Key, action.Kind == Action::Kind::KeyDown);
            return true;
        case Action::Kind::Move:
            _input.Move(TestInput::Mouse, action.To);
            return true;
        case Action::Kind::Down:
            _input.Down(TestInput::Mouse, action.To);
            return true;
        case Action::Kind::Up:
            _input.Up(TestInput::Mouse, action.To);
            return true;
        case Action::Kind::Glide: {
            float progress = 1.0f;
            if (action.Pace.Seconds > 0.0) {
                // Negative means not started: the clock starts at the glide's first step, not when
                // it was queued.
                if (action.StartTime < 0.0) {
                    action.StartTime = engine::Time::GameTime();
                }
                progress = static_cast<float>(
                    std::min(1.0, (engine::Time::GameTime() - action.StartTime) / action.Pace.Seconds));
                // The first frame moves too, however short.
                progress = std::max(progress, 0.01f);
            } else {
                // Counted before dividing, so with 12 frames the first step covers 1/12 of the way
                // and the twelfth lands exactly on To.
                ++action.FramesDone;
                progress = static_cast<float>(action.FramesDone) /
                           static_cast<float>(std::max(1, action.Pace.Frames));
            }
            _input.Move(TestInput::Mouse, glm::mix(action.From, action.To, std::min(progress, 1.0f)));
            return progress >= 1.0f;
        }
    }
    return true;
}

void GesturePlayer::Step() {
    if (_actions.empty()) {
        return;
    }
    if (Run(_actions.front())) {
        _actions.pop_front();
    }
}

}  // namespace tessera::app
