/*
 * Plays a parsed script inside the running main loop. After each presented frame AfterFrame()
 * first gives a gesture in progress its next step; only when none is left does it run script steps
 * through RunStep(), going on until one queues a gesture or has to wait. Object paths and points
 * are looked up when their step runs, so they follow what is on screen then. Fail() keeps the
 * message, skips the rest of the script and asks the loop to quit. A screenshot step only leaves a
 * file name, which the render callback picks up in the following frame.
 */
#include "app/InputScriptPlayer.h"

#include "app/ShownObjects.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::app {

using engine::SceneObject;
using engine::Transform;
using engine::Vector2;

namespace {

// A steady clock, so time limits still run out when game time stands still and don't jump when the
// system clock is set. Only differences between two calls mean anything.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The three registrations capture this, so the player must stay at one address and be destroyed
// before the loop, from which the destructor removes them.
InputScriptPlayer::InputScriptPlayer(InputScript script, engine::MainLoop& loop, engine::Input& input,
                                     engine::GlRenderDevice& device, core::UiService& ui,
                                     PuzzleGestures gestures)
    : _script(std::move(script)),
      _loop(loop),
      _input(input),
      _device(device),
      _ui(ui),
      _pieces(gestures),
      _gestures(input) {
    _afterFrame = loop.On(engine::FramePhase::Present, [this] { AfterFrame(); });
    // After everything is drawn and before it is presented.
    _render = loop.On(engine::FramePhase::Render, [this] { CaptureIfAsked(); });
    // The script is the player: frames keep coming while it runs, even with nothing animating.
    _demand = loop.Pacer().AddDemand(
        [this] { return Finished() ? engine::FramePacer::Never : engine::FramePacer::Now; });
}

InputScriptPlayer::~InputScriptPlayer() {
    _loop.Off(engine::FramePhase::Present, _afterFrame);
    _loop.Off(engine::FramePhase::Render, _render);
    _loop.Pacer().RemoveDemand(_demand);
}

void InputScriptPlayer::CaptureIfAsked() {
    if (!_screenshot) {
        return;
    }
    engine::Screenshot::Capture(_device, *_screenshot);
    engine::Log::Info("input script: screenshot " + *_screenshot);
    _screenshot.reset();
}

void InputScriptPlayer::Fail(const ScriptStep& step, const std::string& message) {
    _failure = "input script line " + std::to_string(step.Line) + ": " + message;
    engine::Log::Error(*_failure);
    // Past the last step, so AfterFrame() runs nothing more. A step that fails still returns true
    // there, which adds one to _next; the loop's less-than test allows for that.
    _next = _script.Steps().size();
    _loop.RequestQuit();
}

void InputScriptPlayer::AfterFrame() {
    if (_failure) {
        return;
    }
    // A tap queues move, down and up: the first is pushed in the call that ran the step, the
    // others in the next two, and the script goes on in the fourth, after the game has polled the
    // release.
    if (_gestures.Busy()) {
        _gestures.Step();
        return;
    }
    if (_pieceInHand) {
        // The frame just run heard the release. Tests that kill the game read these lines.
        engine::Log::Info("input script: dropped piece " + *_pieceInHand + " at its cell (game time " +
                          std::to_string(engine::Time::GameTime()) + ")");
        _pieceInHand.reset();
    }
    // Steps that take no frame of their own run on until one pushes input or waits.
    while (_next < _script.Steps().size() && !_failure) {
        const ScriptStep& step = _script.Steps()[_next];
        if (!_stepStarted) {
            _stepStarted = true;
            _framesWaited = 0;
            _stepStartGame = engine::Time::GameTime();
            _stepStartReal = RealSeconds();
        }
        const bool done = RunStep(step);
        if (done) {
            _stepStarted = false;
            ++_next;
        }
        // Tested before done, because solve queues a drag and still answers false; either way the
        // first action goes out in this frame.
        if (_gestures.Busy()) {
            _gestures.Step();
            return;
        }
        if (!done) {
            return;
        }
    }
}

// Script points count down from the top, the input's positions up from the bottom. In an 800 by
// 600 window "50% 25%" gives x 400 and y 600 - 150 = 450. Only a point that names an object can
// come back empty.
std::optional<Vector2> InputScriptPlayer::Resolve(const ScriptPoint& point) const {
    const auto width = static_cast<float>(_input.ScreenWidth());
    const auto height = static_cast<float>(_input.ScreenHeight());
    if (point.Object.empty()) {
        const float x = point.X.Relative ? point.X.Value * width : point.X.Value;
        const float y = point.Y.Relative ? point.Y.Value * height : point.Y.Value;
        return Vector2(x, height - y);
    }
    SceneObject* object = ShownObjects::Find(point.Object);
    return object != nullptr ? ShownObjects::ScreenCentre(*object, _ui) : std::nullopt;
}

std::optional<Vector2> InputScriptPlayer::ResolveOrFail(const ScriptStep& step, const ScriptPoint& point) {
    std::optional<Vector2> at = Resolve(point);
    if (!at) {
        Fail(step, "no shown interface object " + point.Object);
    }
    return at;
}

bool InputScriptPlayer::RunWait(const ScriptStep& step) {
    switch (step.Command) {
        case ScriptCommand::WaitFrames:
            // Compared before counting: "wait 2" answers false at 0 and 1 and true at 2, so two
            // frames pass, while "wait 0" ends at once.
            return _framesWaited++ >= step.Count;
        case ScriptCommand::WaitSeconds:
            return engine::Time::GameTime() - _stepStartGame >= step.Seconds;
        case ScriptCommand::WaitUntilShown:
            if (ShownObjects::Find(step.Text) != nullptr) {
                return true;
            }
            if (RealSeconds() - _stepStartReal > step.Seconds) {
                Fail(step, step.Text + " was not shown within " + std::to_string(step.Seconds) + " s");
                return true;
            }
            return false;
        case ScriptCommand::WaitWhileShown:
            // Ends at once if the object isn't shown yet, so a script that waits for an indicator
            // to go must first be sure it has appeared.
            if (ShownObjects::Find(step.Text) == nullptr) {
                return true;
            }
            if (RealSeconds() - _stepStartReal > step.Seconds) {
                Fail(step, step.Text + " was still shown after " + std::to_string(step.Seconds) + " s");
                return true;
            }
            return false;
        case ScriptCommand::ExpectShown:
            if (ShownObjects::Find(step.Text) == nullptr) {
                Fail(step, step.Text + " is not shown");
            }
            return true;
        default:
            return true;
    }
}

bool InputScriptPlayer::RunPieceCommand(const ScriptStep& step) {
    if (step.Command == ScriptCommand::Solve && _pieces.Finished()) {
        return true;
    }
    const std::optional<PieceDrag> drag =
        step.Command == ScriptCommand::PlacePiece ? _pieces.PlacePiece(step.Count) : _pieces.PlaceNext();
    if (!drag) {
        // Numbers run from 0, so a puzzle of 20 pieces ends at 19. They are judged only once the
        // puzzle is playable; until then the step keeps trying within the time limit.
        if (step.Command == ScriptCommand::PlacePiece && _pieces.Playable() &&
            step.Count >= _pieces.PieceCount()) {
            Fail(step, "the puzzle has no piece " + std::to_string(step.Count));
            return true;
        }
        // Not in reach yet (the scatter, a slot growing into sight, the picture loading).
        if (RealSeconds() - _stepStartReal > InputScript::DefaultWaitLimitSeconds) {
            Fail(step, "no piece could be reached on the board");
            return true;
        }
        return false;
    }
    _gestures.Place(*drag, PiecePace);
    // AfterFrame() logs and clears this once the drag has played out. For solve the same step then
    // runs again, until Finished() ends it.
    _pieceInHand = drag->Cell;
    // The time limit counts from the last piece that could be reached.
    _stepStartReal = RealSeconds();
    // Solve goes on with the next piece once this drag is over.
    return step.Command != ScriptCommand::Solve;
}

bool InputScriptPlayer::RunStep(const ScriptStep& step) {
    switch (step.Command) {
        case ScriptCommand::WaitFrames:
        case ScriptCommand::WaitSeconds:
        case ScriptCommand::WaitUntilShown:
        case ScriptCommand::WaitWhileShown:
        case ScriptCommand::ExpectShown:
            return RunWait(step);
        case ScriptCommand::Move:
            if (auto at = ResolveOrFail(step, *step.From)) {
                _gestures.Move(*at);
            }
            return true;
        case ScriptCommand::Down:
            if (auto at = ResolveOrFail(step, *step.From)) {
                _gestures.Down(*at);
            }
            return true;
        case ScriptCommand::Up: {
            std::optional<Vector2> at = step.From ? ResolveOrFail(step, *step.From) : std::nullopt;
            // An empty position means either that no point was given or that its object wasn't
            // found; _failure tells them apart, so a failed lookup queues no release.
            if (!_failure) {
                _gestures.Up(at.value_or(_input.PointerPosition()));
            }
            return true;
        }
        case ScriptCommand::Tap:
            if (auto at = ResolveOrFail(step, *step.From)) {
                _gestures.Tap(*at);
            }
            return true;
        case ScriptCommand::Drag: {
            // Both ends are fixed before the drag starts, so an object that moves meanwhile isn't
            // followed. The second is looked up only if the first was found, which keeps it to one
            // failure message.
            auto from = ResolveOrFail(step, *step.From);
            auto to = from ? ResolveOrFail(step, *step.To) : std::nullopt;
            if (from && to) {
                _gestures.Drag(*from, *to, GesturePace{step.Count, 0.0});
            }
            return true;
        }
        case ScriptCommand::Key:
            if (step.Text == "escape" || step.Text == "back") {
                _gestures.Input().PressBack();
            } else {
                const engine::InputKey key = step.Text == "plus"    ? engine::InputKey::ZoomIn
                                             : step.Text == "minus" ? engine::InputKey::ZoomOut
                                             : step.Text == "left"  ? engine::InputKey::Left
                                             : step.Text == "right" ? engine::InputKey::Right
                                             : step.Text == "up"    ? engine::InputKey::Up
                                                                    : engine::InputKey::Down;
                _gestures.Key(key);
            }
            return true;
        case ScriptCommand::Wheel:
            _gestures.Input().Wheel(step.Amount);
            return true;
        case ScriptCommand::Screenshot:
            // Taken while the next frame renders; the step ends once it is written.
            if (_framesWaited++ == 0) {
                _screenshot = step.Text;
                return false;
            }
            return !_screenshot;
        case ScriptCommand::PlacePiece:
        case ScriptCommand::PlaceNext:
        case ScriptCommand::Solve:
            return RunPieceCommand(step);
        case ScriptCommand::Quit:
            engine::Log::Info("input script: quit (line " + std::to_string(step.Line) + ")");
            _loop.RequestQuit();
            return true;
    }
    return true;
}

}  // namespace tessera::app
