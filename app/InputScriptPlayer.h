#pragma once
// Plays an input script (InputScript) in the running game: a step a frame, after each frame is
// presented, through the window's event queue. Waits for named objects look at what is shown;
// piece commands ask PuzzleGestures where to aim. A failed wait or expectation ends the run:
// the loop is asked to quit and Failed() says why.
#include <optional>
#include <string>

#include "app/GesturePlayer.h"
#include "app/InputScript.h"
#include "app/PuzzleGestures.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {
class GlRenderDevice;
class MainLoop;
class Input;
class SceneObject;
}  // namespace tessera::engine

namespace tessera::app {

class InputScriptPlayer {
public:
    // Starts at once; `gestures` is made by the caller once the game's services exist.
    InputScriptPlayer(InputScript script, engine::MainLoop& loop, engine::Input& input,
                      engine::GlRenderDevice& device, core::UiService& ui, PuzzleGestures gestures);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    bool Finished() const { return _next >= _script.Steps().size() && !_gestures.Busy(); }
    const std::optional<std::string>& Failure() const { return _failure; }
    // The line of the step running now (0 once the script is over).
    int CurrentLine() const { return _next < _script.Steps().size() ? _script.Steps()[_next].Line : 0; }
    // How gestures of piece commands are paced (fixed-step runs keep the default frames).
    GesturePace PiecePace;

private:
    // One frame's worth: the running gesture's next event, or the steps that take no frame.
    void AfterFrame();
    // True when the step is done (the next one may run in the same frame).
    bool RunStep(const ScriptStep& step);
    bool RunWait(const ScriptStep& step);
    bool RunPieceCommand(const ScriptStep& step);
    std::optional<engine::Vector2> Resolve(const ScriptPoint& point) const;
    std::optional<engine::Vector2> ResolveOrFail(const ScriptStep& step, const ScriptPoint& point);
    void Fail(const ScriptStep& step, const std::string& message);
    void CaptureIfAsked();

    InputScript _script;
    engine::MainLoop& _loop;
    engine::Input& _input;
    engine::GlRenderDevice& _device;
    core::UiService& _ui;
    PuzzleGestures _pieces;
    GesturePlayer _gestures;
    std::size_t _next = 0;
    // The running step's own state.
    int _framesWaited = 0;
    double _stepStartGame = -1.0;
    double _stepStartReal = -1.0;
    bool _stepStarted = false;
    std::optional<std::string> _screenshot;
    // The piece whose drag is running, logged once it has been dropped.
    std::optional<std::string> _pieceInHand;
    std::optional<std::string> _failure;
    engine::Subscription _afterFrame = 0;
    engine::Subscription _render = 0;
    engine::Subscription _demand = 0;
};

}  // namespace tessera::app
