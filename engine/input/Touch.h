#pragma once
// One finger on the screen as the frame sees it. The mouse's left button acts as one more finger.
// Positions are screen pixels of the drawable, origin bottom-left.
#include "engine/runtime/Vector.h"

namespace tessera::engine {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // moved since the last frame
    Stationary,  // down, holding still
    Ended,       // lifted this frame; gone next frame
    Canceled,    // taken away by the system (focus lost, app sent to the background)
};

struct Touch {
    // Small and stable for as long as the finger is down; the lowest free number is given to a
    // new finger, as phones do.
    int FingerId = 0;
    Vector2 Position{0.0f};
    Vector2 DeltaPosition{0.0f};  // since the last frame
    TouchPhase Phase = TouchPhase::Began;
    // The mouse acting as a finger (a real touch screen never sets this).
    bool FromMouse = false;
};

}  // namespace tessera::engine
