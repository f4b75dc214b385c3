/*
 * Plays fingers, mouse, wheel, back and keys into an Input as if a player had made them. The
 * direct route queues InputEvents on the Input itself; the other builds SDL events and pushes them
 * to SDL's queue, converting bottom-left pixels to SDL's units on the way. The last finger and
 * mouse positions and the held left button are remembered, because later events are built from
 * them. Sending an event runs no frame: the plain gestures run frames between their steps, while
 * the async ones wait for frames run elsewhere.
 */
#include "engine/input/TestInput.h"

#include <SDL.h>

#include <cmath>
#include <glm/common.hpp>
#include <stdexcept>

#include "engine/input/EventSystem.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Window.h"

namespace tessera::engine {

namespace {
void Push(const SDL_Event& event) {
    // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 0 for an event dropped
    // by a filter, which is not treated as an error here.
    SDL_Event copy = event;
    if (SDL_PushEvent(&copy) < 0) {
        throw std::runtime_error(std::string("TestInput: can't push an event: ") + SDL_GetError());
    }
}

// A mouse button pressed or let go at a point counted from the bottom-left, as SDL would report it
// for the game's window (SDL counts from the top, in window points).
void PushMouseButton(Input& input, Uint8 button, bool down, Vector2 position) {
    // With 2 pixels per point and a height of 1440, the pixel (200, 1040) becomes the point (100,
    // 200): 200 / 2 across and (1440 - 1040) / 2 down from the top.
    const float scale = input.PixelsPerPoint();
    const auto height = static_cast<float>(input.ScreenHeight());
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.which = 0;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::lround(position.x / scale));
    event.button.y = static_cast<int>(std::lround((height - position.y) / scale));
    if (Window* window = input.AttachedWindow()) {
        event.button.windowID = window->Id();
    }
    Push(event);
}
}  // namespace

TestInput::TestInput(Input& input, Route route) : _input(input), _route(route) {}

// A finger not seen before is added at (0, 0). Don't keep the reference across a call for another
// finger, since adding one may move the stored entries.
Vector2& TestInput::Where(int finger) {
    for (auto& known : _fingers) {
        if (known.Number == finger) {
            return known.Position;
        }
    }
    _fingers.push_back({finger, Vector2(0.0f)});
    return _fingers.back().Position;
}

void TestInput::Down(int finger, Vector2 position) {
    if (finger == Mouse) {
        // The motion goes first, while the button still counts as up, so it is a plain hover to
        // the place where the press then lands.
        MouseMotion(position);
        MouseButton(true, position);
    } else {
        SendFinger(InputEventKind::FingerDown, finger, position);
    }
}

void TestInput::Move(int finger, Vector2 position) {
    if (finger == Mouse) {
        MouseMotion(position);
    } else {
        SendFinger(InputEventKind::FingerMove, finger, position);
    }
}

void TestInput::Up(int finger, Vector2 position) {
    if (finger == Mouse) {
        // Here the button still counts as down, so on the direct route the finger is also moved to
        // the release point before it is lifted.
        MouseMotion(position);
        MouseButton(false, position);
    } else {
        SendFinger(InputEventKind::FingerUp, finger, position);
    }
}

void TestInput::Up(int finger) {
    Up(finger, finger == Mouse ? _mouse : Where(finger));
}

// Goes straight to the Input on either route. On the SDL route, events pushed earlier but not yet
// polled would be queued behind it, so run a frame first if they should count before the cancel.
void TestInput::Cancel(int finger) {
    InputEvent event;
    event.Kind = InputEventKind::FingerCancel;
    event.Device = finger == Mouse ? InputEvent::MouseDevice : TouchDevice;
    event.Finger = finger == Mouse ? 0 : finger;
    event.Position = finger == Mouse ? _mouse : Where(finger);
    _input.Enqueue(event);
    if (finger == Mouse) {
        _mouseDown = false;
    }
}

void TestInput::Hover(Vector2 position) {
    MouseMotion(position);
}

void TestInput::SendFinger(InputEventKind kind, int finger, Vector2 position) {
    if (finger < 0) {
        throw std::invalid_argument("TestInput: finger " + std::to_string(finger) + " is not a touch");
    }
    Vector2& where = Where(finger);
    // Copied before the stored position is overwritten through the reference; the SDL deltas below
    // need the old value.
    const Vector2 previous = where;
    where = position;
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = kind;
        event.Device = TouchDevice;
        event.Finger = finger;
        event.Position = position;
        _input.Enqueue(event);
        return;
    }
    const auto width = static_cast<float>(_input.ScreenWidth());
    const auto height = static_cast<float>(_input.ScreenHeight());
    SDL_Event event{};
    event.type = kind == InputEventKind::FingerDown ? SDL_FINGERDOWN
                 : kind == InputEventKind::FingerUp ? SDL_FINGERUP
                                                    : SDL_FINGERMOTION;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = TouchDevice;
    event.tfinger.fingerId = finger;
    // SDL gives fingers as fractions of the window, counted from the top left. On a 1280 by 720
    // screen, (320, 180) becomes (0.25, 0.75). The vertical delta changes sign for the same
    // reason.
    event.tfinger.x = position.x / width;
    event.tfinger.y = 1.0f - position.y / height;
    event.tfinger.dx = (position.x - previous.x) / width;
    event.tfinger.dy = -(position.y - previous.y) / height;
    event.tfinger.pressure = kind == InputEventKind::FingerUp ? 0.0f : 1.0f;
    if (Window* window = _input.AttachedWindow()) {
        event.tfinger.windowID = window->Id();
    }
    Push(event);
}

void TestInput::MouseMotion(Vector2 position) {
    const Vector2 previous = _mouse;
    _mouse = position;
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = InputEventKind::PointerMove;
        event.Position = position;
        _input.Enqueue(event);
        // A held mouse is also a finger, so the same event goes out again as a move of finger 0 on
        // the mouse device, after the pointer itself has moved.
        if (_mouseDown) {
            event.Kind = InputEventKind::FingerMove;
            event.Device = InputEvent::MouseDevice;
            _input.Enqueue(event);
        }
        return;
    }
    const float scale = _input.PixelsPerPoint();
    const auto height = static_cast<float>(_input.ScreenHeight());
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.which = 0;
    event.motion.state = _mouseDown ? SDL_BUTTON_LMASK : 0;
    event.motion.x = static_cast<int>(std::lround(position.x / scale));
    event.motion.y = static_cast<int>(std::lround((height - position.y) / scale));
    event.motion.xrel = static_cast<int>(std::lround((position.x - previous.x) / scale));
    event.motion.yrel = static_cast<int>(std::lround(-(position.y - previous.y) / scale));
    if (Window* window = _input.AttachedWindow()) {
        event.motion.windowID = window->Id();
    }
    Push(event);
}

void TestInput::MouseButton(bool down, Vector2 position) {
    // Set on both routes, because MouseMotion reads it to tell a drag from a hover.
    _mouseDown = down;
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = down ? InputEventKind::FingerDown : InputEventKind::FingerUp;
        event.Device = InputEvent::MouseDevice;
        event.Position = position;
        _input.Enqueue(event);
        return;
    }
    PushMouseButton(_input, SDL_BUTTON_LEFT, down, position);
}

void TestInput::Wheel(float steps) {
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = InputEventKind::Wheel;
        event.Amount = steps;
        _input.Enqueue(event);
        return;
    }
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.which = 0;
    // The whole-step field is rounded while the precise one keeps the fraction: 0.4 steps go out
    // as 0 and 0.4.
    event.wheel.y = static_cast<Sint32>(std::lround(steps));
    event.wheel.preciseY = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void TestInput::PressBack() {
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = InputEventKind::Back;
        _input.Enqueue(event);
        return;
    }
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    Push(event);
    // The release follows at once, so Escape is not left held in SDL's event stream. The direct
    // route has a single Back event and nothing to release.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    Push(event);
}

// The button acts at the last mouse position and sends no motion, so call Hover first to choose
// the place.
void TestInput::PanButton(bool down) {
    _panDown = down;
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = down ? InputEventKind::PanButtonDown : InputEventKind::PanButtonUp;
        event.Position = _mouse;
        _input.Enqueue(event);
        return;
    }
    PushMouseButton(_input, SDL_BUTTON_RIGHT, down, _mouse);
}

void TestInput::Key(InputKey key, bool down) {
    if (_route == Route::Direct) {
        InputEvent event;
        event.Kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        event.Key = key;
        _input.Enqueue(event);
        return;
    }
    // Indexed by InputKey, so the order must match the enum: Left is 2 and finds SDLK_LEFT. A key
    // added to the enum and its count but not here would get code 0.
    static constexpr SDL_Keycode Codes[InputKeyCount] = {SDLK_EQUALS, SDLK_MINUS, SDLK_LEFT,
                                                         SDLK_RIGHT,  SDLK_UP,    SDLK_DOWN};
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = Codes[static_cast<int>(key)];
    // Derived from the key code through the current keyboard layout, so the two fields name the
    // same key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    if (Window* window = _input.AttachedWindow()) {
        event.key.windowID = window->Id();
    }
    Push(event);
}

// A frame function set on this object comes first, then the Input's own loop. With neither, the
// Input is updated before the event system, which would otherwise process the touches of the
// previous frame.
void TestInput::RunFrame() {
    if (_runFrame) {
        _runFrame();
    } else if (MainLoop* loop = _input.AttachedLoop()) {
        loop->RunFrame();
    } else {
        _input.Update();
        if (EventSystem::HasCurrent()) {
            EventSystem::Current().Process();
        }
    }
}

void TestInput::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

// Press and release get a frame each, as Input applies only one change of a finger per frame and
// would put off the second.
void TestInput::Tap(Vector2 at, int finger) {
    Down(finger, at);
    RunFrame();
    Up(finger, at);
    RunFrame();
}

void TestInput::Drag(Vector2 from, Vector2 to, int moveFrames, int finger) {
    // At least one move keeps the division below valid and makes sure the finger reaches the end
    // point. From 0 to 100 in 4 moves it visits 25, 50, 75 and 100, so the release adds no further
    // movement; with press and release that takes 6 frames.
    moveFrames = std::max(1, moveFrames);
    Down(finger, from);
    RunFrame();
    for (int i = 1; i <= moveFrames; ++i) {
        Move(finger, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
        RunFrame();
    }
    Up(finger, to);
    RunFrame();
}

void TestInput::PanDrag(Vector2 from, Vector2 to, int moveFrames) {
    moveFrames = std::max(1, moveFrames);
    // The hover must come before the press, since PanButton takes its position from the last mouse
    // motion. The release likewise lands where the last hover ended.
    Hover(from);
    PanButton(true);
    RunFrame();
    for (int i = 1; i <= moveFrames; ++i) {
        Hover(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
        RunFrame();
    }
    PanButton(false);
    RunFrame();
}

// For code already running inside the frame loop, where RunFrame would start a frame within a
// frame. The arguments are copied into the coroutine, but this object must outlive the task.
Task<> TestInput::TapAsync(Vector2 at, int finger) {
    Down(finger, at);
    co_await NextFrame{};
    Up(finger, at);
    co_await NextFrame{};
}

// Takes the same steps as Drag, so a change to the path or the frame count belongs in both.
Task<> TestInput::DragAsync(Vector2 from, Vector2 to, int moveFrames, int finger) {
    moveFrames = std::max(1, moveFrames);
    Down(finger, from);
    co_await NextFrame{};
    for (int i = 1; i <= moveFrames; ++i) {
        Move(finger, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
        co_await NextFrame{};
    }
    Up(finger, to);
    co_await NextFrame{};
}

}  // namespace tessera::engine
