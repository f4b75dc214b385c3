/*
 * Translates SDL events into queued input events and, once a frame, turns the queue into touches,
 * pan, zoom, held keys and a back press. HandleEvent() only converts and queues; nothing changes
 * until Update() passes the events through Apply(), which edits one slot per finger. FinishFrame()
 * then rebuilds the touch list from the slots, so readers see a state that stays fixed between
 * updates. The queue also carries events that must wait for the next frame, which is why the frame
 * pacer is asked for another frame while it is not empty.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/detail/SystemEvent.h"

namespace tessera::engine {

// HandleEvent() compares SDL's touch ids with MouseDevice directly, so the two values have to
// agree.
static_assert(InputEvent::MouseDevice == SDL_MOUSE_TOUCHID,
              "the mouse finger must be SDL's mouse touch device");

namespace {
// The newest living input. Each input remembers the one before it in _previous and puts it back on
// destruction, so nested inputs have to go newest first.
Input* g_current = nullptr;

// How far, in pixels, the pointer may wander between a pan button's press and release for the
// release to still be a click.
constexpr float SecondaryClickSlop = 6.0f;

// "=" is where "+" sits without shift on most layouts.
std::optional<InputKey> GameKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return InputKey::ZoomIn;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return InputKey::ZoomOut;
        case SDLK_LEFT:
            return InputKey::Left;
        case SDLK_RIGHT:
            return InputKey::Right;
        case SDLK_UP:
            return InputKey::Up;
        case SDLK_DOWN:
            return InputKey::Down;
        default:
            return std::nullopt;
    }
}
}  // namespace

// Nothing drives this one: the owner calls Update(), and the size comes from SetScreenSize(),
// because RefreshScreen() does nothing without a window.
Input::Input() : _previous(g_current) {
    g_current = this;
}

Input::Input(MainLoop& loop, Window* window) : _loop(&loop), _window(window), _previous(g_current) {
    g_current = this;
    if (_window != nullptr) {
        _events = _window->EventPolled.Add([this](const SystemEvent& event) { HandleEvent(event); });
        // Finger positions are scaled by the screen size as soon as an event arrives, so the size
        // has to be known before the first poll.
        RefreshScreen();
    }
    _phase = loop.On(FramePhase::Input, [this] {
        if (_window != nullptr) {
            // Polling comes first so that events reported here are already queued when Update()
            // drains the queue, in the same frame.
            _window->PollEvents(_loop->Notices());
        }
        Update();
    });
    _demand = loop.Pacer().AddDemand([this] { return SecondsUntilFrameNeeded(); });
    if (_window != nullptr) {
        // At rest the loop sleeps until the window has input for us.
        loop.Pacer().EventWaiter = [window = _window](double seconds) { window->WaitForEvent(seconds); };
    }
}

double Input::SecondsUntilFrameNeeded() const {
    // A finger on the screen is an interaction in progress (its phases change frame by frame), a
    // held key acts every frame (zooming while held), and a deferred event belongs to the next frame.
    const bool keyHeld = std::find(std::begin(_keysHeld), std::end(_keysHeld), true) != std::end(_keysHeld);
    // A lifted finger stays in _touches with its final phase until the next Update(), so one more
    // frame is asked for, and that frame drops it.
    return _touches.empty() && _queue.empty() && !keyHeld ? FramePacer::Never : FramePacer::Now;
}

Input::~Input() {
    // Undoes the constructor's registrations: the phase, demand and event callbacks capture this
    // object and must not outlive it.
    if (_loop != nullptr) {
        _loop->Off(FramePhase::Input, _phase);
        _loop->Pacer().RemoveDemand(_demand);
        if (_window != nullptr) {
            _loop->Pacer().EventWaiter = nullptr;
        }
    }
    if (_window != nullptr) {
        _window->EventPolled.Remove(_events);
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

Input& Input::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("Input::Current(): no input exists");
    }
    return *g_current;
}

bool Input::HasCurrent() {
    return g_current != nullptr;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("Input::GetTouch(): index " + std::to_string(index) + " outside 0.." +
                                std::to_string(TouchCount() - 1));
    }
    // The reference holds only until the next Update(), which clears and refills _touches.
    return _touches[static_cast<std::size_t>(index)];
}

// Looks up the small id given out by FreeFingerId(), not SDL's finger id. A finger that ended this
// frame is still found.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : _touches) {
        if (touch.FingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

void Input::SetScreenSize(int width, int height) {
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

void Input::RefreshScreen() {
    if (_window == nullptr) {
        return;
    }
    SetScreenSize(_window->Width(), _window->Height());
    _pixelsPerPoint = _window->PixelsPerPoint();
}

// The result is in pixels with y up: on an 800 by 600 screen, a finger at (0.25, 0.25) lands at
// (200, 450).
Vector2 Input::FingerPixels(float x, float y) const {
    // SDL gives fingers in 0..1 of the window, y down.
    return {x * static_cast<float>(_screenWidth), (1.0f - y) * static_cast<float>(_screenHeight)};
}

// The mouse arrives in window points with y down. At 2 pixels per point and a height of 1200,
// (100, 50) becomes (200, 1100).
Vector2 Input::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * _pixelsPerPoint,
            static_cast<float>(_screenHeight) - static_cast<float>(y) * _pixelsPerPoint};
}

void Input::Enqueue(const InputEvent& event) {
    _queue.push_back(event);
}

void Input::HandleEvent(const SystemEvent& polled) {
    const SDL_Event& event = polled.Sdl;
    InputEvent input;
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            input.Kind = event.type == SDL_FINGERDOWN ? InputEventKind::FingerDown
                         : event.type == SDL_FINGERUP ? InputEventKind::FingerUp
                                                      : InputEventKind::FingerMove;
            input.Device = event.tfinger.touchId;
            input.Finger = event.tfinger.fingerId;
            // SDL can report the mouse as a finger too. Once it has done so, the mouse branches
            // below stop making fingers of their own, or one press would count twice.
            if (input.Device == InputEvent::MouseDevice) {
                _mouseFingersSeen = true;
                input.Finger = 0;
            }
            input.Position = FingerPixels(event.tfinger.x, event.tfinger.y);
            Enqueue(input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                break;  // a touch pretending to be the mouse: the finger itself counts
            }
            input.Position = MousePixels(event.button.x, event.button.y);
            // The move goes ahead of the button so that the pan's last stretch, the click distance
            // check and the click position all include the place of the button event.
            input.Kind = InputEventKind::PointerMove;
            Enqueue(input);
            if (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE) {
                input.Kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PanButtonDown
                                                               : InputEventKind::PanButtonUp;
                Enqueue(input);
            }
            if (event.button.button == SDL_BUTTON_LEFT && !_mouseFingersSeen) {
                input.Kind =
                    event.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::FingerDown : InputEventKind::FingerUp;
                input.Device = InputEvent::MouseDevice;
                Enqueue(input);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            input.Position = MousePixels(event.motion.x, event.motion.y);
            // Queued before the finger move because both set _pointerPosition; the other way
            // round, a pan in progress would measure a distance of zero.
            input.Kind = InputEventKind::PointerMove;
            Enqueue(input);
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0 && !_mouseFingersSeen) {
                input.Kind = InputEventKind::FingerMove;
                input.Device = InputEvent::MouseDevice;
                Enqueue(input);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            input.Kind = InputEventKind::Wheel;
            // Flipped (natural) scrolling reports the opposite sign, so it is negated to give the
            // wheel one meaning.
            input.Amount = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                           : event.wheel.preciseY;
            Enqueue(input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key down sends repeats; skipping them makes a held Escape count as one
            // back press.
            if (event.key.repeat != 0) {
                break;
            }
            if (event.type == SDL_KEYDOWN &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input.Kind = InputEventKind::Back;
                Enqueue(input);
            } else if (auto key = GameKeyOf(event.key.keysym.sym)) {
                input.Kind = event.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
                input.Key = *key;
                Enqueue(input);
            }
            break;
        case SDL_WINDOWEVENT:
            // Without focus the releases of the fingers down now may never come.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Queued rather than applied at once, so that it takes effect after the events
                // that came before it.
                input.Kind = InputEventKind::CancelAll;
                Enqueue(input);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.Kind = InputEventKind::CancelAll;
            Enqueue(input);
            break;
        default:
            break;
    }
}

void Input::Update() {
    RefreshScreen();
    BeginFrame();
    // A finger changes phase at most once a frame (a tap that goes down and up between two frames
    // shows Began, then Ended): its later events wait for the next frame, in their order.
    _processing.swap(_queue);
    // After the swap, events put off during the loop can go into _queue without disturbing the
    // walk over _processing.
    _queue.clear();
    _deferredFingers.clear();
    for (const InputEvent& event : _processing) {
        const bool fingerEvent =
            event.Kind == InputEventKind::FingerDown || event.Kind == InputEventKind::FingerMove ||
            event.Kind == InputEventKind::FingerUp || event.Kind == InputEventKind::FingerCancel;
        // Once one event of a finger waits, its later ones must wait too, or a move could overtake
        // the release before it. Mouse moves, wheel and keys never wait.
        if (fingerEvent && IsDeferred(event.Device, event.Finger)) {
            _queue.push_back(event);
        } else if (event.Kind == InputEventKind::CancelAll) {
            CancelAll();
            // Their releases may never come either.
            ReleaseButtonsAndKeys();
        } else if (!Apply(event)) {
            // Down, up, down of one finger in a single batch takes three frames: the first shows
            // Began, the second applies the up and shows Ended, and the third starts a new touch.
            _deferredFingers.emplace_back(event.Device, event.Finger);
            _queue.push_back(event);
        }
    }
    _processing.clear();
    FinishFrame();
    if (BackPressed()) {
        // Raised last, when the touches are complete, so listeners read this frame's state.
        // Several back events in one frame raise it once.
        EventBackPressed.Invoke();
    }
}

// Keyed by SDL's device and finger, since a waiting down has no slot of its own yet.
bool Input::IsDeferred(std::int64_t device, std::int64_t finger) const {
    return std::find(_deferredFingers.begin(), _deferredFingers.end(), std::pair{device, finger}) !=
           _deferredFingers.end();
}

void Input::BeginFrame() {
    // Ended slots live through one whole frame so their last phase can be read; removing them here
    // also frees their finger ids.
    std::erase_if(_slots, [](const Slot& slot) { return slot.Ended; });
    for (Slot& slot : _slots) {
        slot.LastFramePosition = slot.State.Position;
        slot.Began = false;
    }
    // These cover a single frame. Held keys, the pan button count and the pointer position carry
    // over.
    _zoomDelta = 0.0f;
    _panDelta = Vector2(0.0f);
    _panClick.reset();
    _backPressed = false;
}

void Input::ReleaseButtonsAndKeys() {
    _panButtons = 0;
    std::fill(std::begin(_keysHeld), std::end(_keysHeld), false);
}

void Input::CancelAll() {
    for (Slot& slot : _slots) {
        if (slot.Ended) {
            continue;
        }
        InputEvent cancel;
        cancel.Kind = InputEventKind::FingerCancel;
        cancel.Device = slot.Device;
        cancel.Finger = slot.Finger;
        // Cancelling at the last known place keeps the touch from jumping.
        cancel.Position = slot.State.Position;
        if (IsDeferred(slot.Device, slot.Finger)) {
            _queue.push_back(cancel);  // after the finger's own waiting events
        } else if (!Apply(cancel)) {
            // The finger went down this frame, so it shows Began now and Canceled in the next
            // frame.
            _deferredFingers.emplace_back(slot.Device, slot.Finger);
            _queue.push_back(cancel);
        }
    }
}

// Returns false when the event has to wait for the next frame, and in that case has changed
// nothing. Events that are ignored return true, as they are used up.
bool Input::Apply(const InputEvent& event) {
    Slot* slot = FindSlot(event.Device, event.Finger);
    switch (event.Kind) {
        case InputEventKind::FingerDown:
            if (slot != nullptr) {
                if (slot->Ended) {
                    return false;  // down again after lifting this frame: next frame
                }
                slot->State.Position = event.Position;  // a repeated down: only the place counts
            } else {
                Slot added;
                added.Device = event.Device;
                added.Finger = event.Finger;
                added.State.FingerId = FreeFingerId();
                added.State.Position = event.Position;
                added.State.Phase = TouchPhase::Began;
                added.State.FromMouse = event.Device == InputEvent::MouseDevice;
                added.LastFramePosition = event.Position;
                added.Began = true;
                _slots.push_back(added);
            }
            _pointerPosition = event.Position;
            return true;
        case InputEventKind::FingerMove:
            if (slot != nullptr && !slot->Ended) {
                slot->State.Position = event.Position;
                _pointerPosition = event.Position;
            }
            return true;
        case InputEventKind::FingerUp:
        case InputEventKind::FingerCancel:
            // A release may arrive after CancelAll() has already ended the finger; it is dropped.
            if (slot == nullptr || slot->Ended) {
                return true;
            }
            if (slot->Began) {
                return false;  // lifted in the frame it went down: it ends next frame
            }
            slot->State.Position = event.Position;
            slot->State.Phase =
                event.Kind == InputEventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            slot->Ended = true;
            _pointerPosition = event.Position;
            return true;
        case InputEventKind::PointerMove:
            // Until the mouse has been seen, _pointerPosition is no mouse position to measure
            // from.
            if (_panButtons > 0 && _mousePresent) {
                _panDelta += event.Position - _pointerPosition;
                // Stays set once the slop is passed: pressed at (100, 100), a move to (110, 100)
                // is 10 pixels, over the limit of 6, and coming back does not make it a click
                // again.
                _panMoved = _panMoved || glm::distance(event.Position, _panPressPosition) > SecondaryClickSlop;
            }
            _pointerPosition = event.Position;
            _mousePresent = true;
            return true;
        case InputEventKind::PanButtonDown:
            // A second pan button joins the pan in progress and keeps the first one's press
            // position.
            if (_panButtons == 0) {
                _panPressPosition = event.Position;
                _panMoved = false;
            }
            ++_panButtons;
            _pointerPosition = event.Position;
            _mousePresent = true;
            return true;
        case InputEventKind::PanButtonUp:
            // The count may already have been reset by ReleaseButtonsAndKeys(), so a late release
            // must not take it below zero.
            _panButtons = std::max(0, _panButtons - 1);
            if (_panButtons == 0 && !_panMoved) {
                _panClick = _pointerPosition;
            }
            return true;
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            _keysHeld[static_cast<int>(event.Key)] = event.Kind == InputEventKind::KeyDown;
            return true;
        case InputEventKind::Wheel:
            // Several wheel events in a frame add up: 1 and 0.5 give 1.5.
            _zoomDelta += event.Amount;
            return true;
        case InputEventKind::Back:
            _backPressed = true;
            return true;
        case InputEventKind::CancelAll:
            return true;
    }
    return true;
}

void Input::FinishFrame() {
    _touches.clear();
    for (Slot& slot : _slots) {
        Touch& state = slot.State;
        // Moves within a frame merge into one delta: from (10, 10) through (12, 10) to (15, 10)
        // gives (5, 0).
        state.DeltaPosition = slot.Began ? Vector2(0.0f) : state.Position - slot.LastFramePosition;
        // The phase follows the net movement, so a finger that moved and came back within the
        // frame is Stationary. Began, Ended and Canceled stay as Apply() set them.
        if (!slot.Began && !slot.Ended) {
            state.Phase = state.DeltaPosition != Vector2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        _touches.push_back(state);
    }
}

// Finds ended slots as well; Apply() relies on that to hold back a new down until the old touch is
// gone.
Input::Slot* Input::FindSlot(std::int64_t device, std::int64_t finger) {
    for (Slot& slot : _slots) {
        if (slot.Device == device && slot.Finger == finger) {
            return &slot;
        }
    }
    return nullptr;
}

// Gives the lowest id not in use, counting from 0. With 0 and 1 down, lifting 0 makes it available
// again once BeginFrame() has removed its slot.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool taken = std::any_of(_slots.begin(), _slots.end(),
                                       [id](const Slot& slot) { return slot.State.FingerId == id; });
        if (!taken) {
            return id;
        }
    }
}

}  // namespace tessera::engine
