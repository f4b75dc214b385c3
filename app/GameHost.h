#pragma once
// Everything the game runs in, made in dependency order and torn down in reverse: the frame
// loop, the window, the render device, the component types, resources, the scene, rendering,
// audio, tweens and the debug overlay. Run() copies the boot scene, presents the loading screen,
// then lets the application behaviour start and runs the loop.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/DebugOverlay.h"

namespace tessera::app {

class PuzzleApp;

class GameHost {
public:
    explicit GameHost(const CommandLine& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Boot, start up and run; returns the process exit code (1 when start-up did not complete).
    int Run();

    // Boot and start up only (tests then drive frames themselves).
    void Boot();

    // The process ends as soon as the host is gone (main calls it after Run): teardown the system
    // does as well, and more slowly (closing the sound output), is left to it. Every saved value is
    // durable when set, so nothing is lost. Sanitizer builds, and runs with the setting
    // "FullTeardownAtExit" set to "true" (a leak checker), still tear everything down.
    void PrepareForProcessExit();

    // Every component class the game's templates may name, from each library that has some.
    static void RegisterGameComponents(engine::ComponentTypeRegistry& types);

    engine::MainLoop& Loop() { return _loop; }
    engine::Window& GameWindow() { return _window; }
    engine::GlRenderDevice& Device() { return _device; }
    engine::Scene& GameScene() { return _scene; }
    engine::Input& GameInput() { return _input; }
    engine::EventSystem& Events() { return _events; }
    PuzzleApp* Application() const { return _app; }

    // Scripted play. A script given here (before Boot) starts playing once start-up is done;
    // --autoplay starts its run at Boot too. Run() then exits 3 when the script failed and 4 when
    // the autoplay stopped before its last puzzle.
    void SetInputScript(InputScript script) { _inputScript = std::move(script); }
    InputScriptPlayer* ScriptPlayer() const { return _scriptPlayer.get(); }
    Autoplay* AutoplayRun() const { return _autoplay.get(); }

private:
    static engine::MainLoopOptions LoopOptions(const CommandLine& options);
    static engine::WindowOptions WindowSettings(const CommandLine& options);
    void ReportFirstGameFrame();
    void StartBackgroundUploadsAfterFirstFrame();
    void StartScriptedPlay();
    int ScriptedPlayExitCode() const;

    CommandLine _options;
    engine::MainLoop _loop;
    engine::Window _window;
    engine::GlRenderDevice _device;
    // Before the resource cache: the templates it holds point into it.
    engine::ComponentTypeRegistry _componentTypes;
    engine::ResourceCache _resources;
    engine::Scene _scene;
    engine::RenderSystem _renderSystem;
    engine::AudioDevice _audio;
    engine::TweenManager _tweens;
    engine::Input _input;
    engine::EventSystem _events;
    std::unique_ptr<engine::DebugOverlay> _overlay;
    PuzzleApp* _app = nullptr;
    std::optional<std::int64_t> _firstGameFrame;
    bool _backgroundUploadsStarted = false;
    // Scripted play.
    std::optional<InputScript> _inputScript;
    std::unique_ptr<InputScriptPlayer> _scriptPlayer;
    std::unique_ptr<Autoplay> _autoplay;
};

}  // namespace tessera::app
