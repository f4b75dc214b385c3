#pragma once
// A raw input event in the form Input queues it until the frame's update: what the SDL events
// turn into, and what tests may inject straight into the queue when there is no window.
#include <cstdint>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

enum class InputEventKind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,  // one finger taken away
    CancelAll,     // every finger taken away (focus lost)
    PointerMove,   // the mouse moved, pressed or not
    Wheel,         // Amount: wheel steps, positive away from the user (zoom in)
    Back,
    PanButtonDown,  // the right or middle mouse button: drags the view, never a finger
    PanButtonUp,
    KeyDown,  // Key says which
    KeyUp,
};

// The keys the game reads beyond back: zoom and pan of the board on a desktop.
enum class InputKey { ZoomIn, ZoomOut, Left, Right, Up, Down };
inline constexpr int InputKeyCount = 6;

struct InputEvent {
    InputEventKind Kind = InputEventKind::FingerDown;
    // Identify a finger across its events: the touch device and its finger number. The mouse is
    // finger 0 of MouseDevice (the device SDL gives its synthetic mouse fingers).
    std::int64_t Device = 0;
    std::int64_t Finger = 0;
    Vector2 Position{0.0f};  // screen pixels, origin bottom-left
    float Amount = 0.0f;
    InputKey Key = InputKey::ZoomIn;

    // The mouse's left button, whether it came as SDL's synthetic finger or as mouse buttons.
    static constexpr std::int64_t MouseDevice = -1;
};

}  // namespace tessera::engine
