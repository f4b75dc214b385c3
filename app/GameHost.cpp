#include "app/GameHost.h"

#include "app/AppComponents.h"
#include "app/PuzzleApp.h"
#include "core/CoreComponents.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/CanvasRaycasters.h"
#include "engine/ui/EngineComponents.h"
#include "menus/MenuComponents.h"
#include "platform/s3/S3Client.h"
#include "puzzle/PuzzleComponents.h"
#include "puzzle/types/Difficult.h"
#include "services/ServiceComponents.h"

namespace tessera::app {

namespace {
constexpr const char* kBootScene = "Blueprints/Scenes/Boot/BootScene";

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TESSERA_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSERA_LEAK_CHECKED 1
#endif

bool FullTeardownAtExit() {
#if defined(TESSERA_LEAK_CHECKED)
    return true;  // the leak checker must see everything freed
#else
    return engine::Settings::GetOr("FullTeardownAtExit", "false") == "true";
#endif
}

// The command line checked the name already.
puzzle::Difficult DifficultyOf(const std::string& name) {
    return engine::EnumDescription<puzzle::Difficult>::FromName(name).value_or(puzzle::Difficult::Easy);
}
}  // namespace

void GameHost::RegisterGameComponents(engine::ComponentTypeRegistry& types) {
    // The content library has no template components yet.
    engine::RegisterComponents(types);
    core::RegisterComponents(types);
    services::RegisterComponents(types);
    puzzle::RegisterComponents(types);
    menus::RegisterComponents(types);
    app::RegisterComponents(types);
}

engine::MainLoopOptions GameHost::LoopOptions(const CommandLine& options) {
    engine::MainLoopOptions loop;
    loop.FixedFrameStep = options.FixedStep;
    loop.FrameRateCap = engine::Settings::GetNumber("FrameRateCap", engine::FramePacer::DefaultFrameRateCap, 0.0);
    return loop;
}

engine::WindowOptions GameHost::WindowSettings(const CommandLine& options) {
    engine::WindowOptions window;
    window.Width = options.Width;
    window.Height = options.Height;
    window.Headless = options.Headless;
    return window;
}

GameHost::GameHost(const CommandLine& options)
    : _options(options),
      _loop(LoopOptions(options)),
      _window(WindowSettings(options)),
      _device(_window),
      _renderSystem(_loop, _device,
                    [this](int& width, int& height) {
                        width = _window.Width();
                        height = _window.Height();
                    }),
      _audio(_loop),
      _tweens(_loop),
      _input(_loop, &_window),
      _events(_loop, _input) {
    // The storage client made at start-up needs libcurl: loaded while the loading screen draws.
    platform::S3Client::LoadTransportInBackground();
    // And the mixer library, which the main menu's click sound needs.
    engine::AudioDevice::LoadLibraryInBackground();
    RegisterGameComponents(_componentTypes);
    _loop.Pacer().SetPresentWaitsForDisplay(_device.Context().VSync());
    // The shaders the last run compiled come from the data directory's cache.
    _device.EnableProgramCache();
    _scene.Attach(_loop, &_resources);
    // Input polls the window itself, first thing in the frame.
    engine::AddCanvasRaycasters(_events);
    _loop.Notices().EventQuit.Add([this] { _loop.RequestQuit(); });
    // The overlay draws after the render system, over the game.
    _overlay = std::make_unique<engine::DebugOverlay>(_loop, _device, options.DebugOverlay);
    _overlay->AddLine("draw calls", [this] { return std::to_string(_renderSystem.LastFrame().DrawCalls); });
    _overlay->AddLine("touches", [this] {
        const auto pointer = _input.PointerPosition();
        return std::to_string(_input.TouchCount()) + " (pointer " +
               std::to_string(static_cast<int>(pointer.x)) + ", " +
               std::to_string(static_cast<int>(pointer.y)) + ")";
    });
    _overlay->AddLine("textures", [] {
        return std::to_string(engine::Texture::LiveCount()) + " (" +
               std::to_string(engine::Texture::LiveMemoryBytes() / 1024) + " KB)";
    });
    _loop.On(engine::FramePhase::Present, [this] {
        if (_options.Screenshot && _options.Frames && engine::Time::FrameCount() == *_options.Frames) {
            engine::Screenshot::Capture(_device, *_options.Screenshot);
        }
        _device.Present();
        ReportFirstGameFrame();
        StartBackgroundUploadsAfterFirstFrame();
    });
}

void GameHost::ReportFirstGameFrame() {
    if (_firstGameFrame || _app == nullptr || !_app->StartUpCompleted()) {
        return;
    }
    // scripts/measure-startup waits for this line.
    engine::Log::Info("Start-up done: first frame of the game presented");
    _firstGameFrame = engine::Time::FrameCount();
}

void GameHost::StartBackgroundUploadsAfterFirstFrame() {
    // The upload thread's context takes a few milliseconds to make: in the frame after the first
    // one, not before it, and still before the menu's pictures arrive (a first upload would make
    // it anyway).
    if (_firstGameFrame && !_backgroundUploadsStarted && engine::Time::FrameCount() > *_firstGameFrame) {
        _backgroundUploadsStarted = true;
        _device.StartBackgroundUploads();
    }
}

GameHost::~GameHost() {
    // Jobs still running on the workers (a download the sound player started at start-up) use
    // services that go with the scene: let them end first.
    _loop.Workers().WaitIdle();
    _scene.Detach();
}

void GameHost::Boot() {
    engine::SceneObject& boot = engine::SceneTemplate::Instantiate(kBootScene, nullptr);
    // The loading screen is on screen before start-up begins.
    _loop.RunFrame();
    engine::SceneObject* appObject =
        boot.GetTransform().Find("App") != nullptr ? &boot.GetTransform().Find("App")->Object() : nullptr;
    if (appObject == nullptr || appObject->GetComponent<PuzzleApp>() == nullptr) {
        throw engine::MissingObjectError("GameHost::Boot(): " + std::string(kBootScene) +
                                         " has no App object with a PuzzleApp");
    }
    _app = appObject->GetComponent<PuzzleApp>();
    // The autoplay starts its own puzzles, the first at --play's level.
    if (_options.Play && !_options.Autoplay) {
        _app->PlayOnStart =
            PuzzleApp::PlayRequest{*_options.Play, DifficultyOf(_options.Difficulty), std::nullopt};
        if (_options.Grid) {
            _app->PlayOnStart->Grid = engine::Vector2Int(_options.Grid->first, _options.Grid->second);
        }
    }
    appObject->SetActive(true);
    StartScriptedPlay();
}

void GameHost::StartScriptedPlay() {
    if (_options.Autoplay) {
        Autoplay::Options autoplay;
        autoplay.Puzzles = *_options.Autoplay;
        autoplay.Difficult = DifficultyOf(_options.Difficulty);
        autoplay.FirstLevel = _options.Play;
        autoplay.Fast = _options.FixedStep.has_value();
        _autoplay = std::make_unique<Autoplay>(autoplay, _loop, _input, *_app);
    }
    if (_inputScript && _app->StartUpCompleted() && _app->SceneManager() != nullptr) {
        _scriptPlayer = std::make_unique<InputScriptPlayer>(std::move(*_inputScript), _loop, _input, _device,
                                                            _app->GetUiService(),
                                                            PuzzleGestures(*_app->SceneManager(), _app->GetUiService()));
        _inputScript.reset();
    }
}

int GameHost::ScriptedPlayExitCode() const {
    if (_scriptPlayer && _scriptPlayer->Failure()) {
        return 3;
    }
    if (_autoplay && _autoplay->Completed() < *_options.Autoplay) {
        engine::Log::Error("tessera: the autoplay stopped after " + std::to_string(_autoplay->Completed()) +
                           " of " + std::to_string(*_options.Autoplay) + " puzzles");
        return 4;
    }
    return 0;
}

void GameHost::PrepareForProcessExit() {
    if (!FullTeardownAtExit()) {
        _audio.LeaveOpenAtExit();
    }
}

int GameHost::Run() {
    Boot();
    // The boot frame counts as the first of --frames.
    std::optional<std::int64_t> remaining;
    if (_options.Frames) {
        remaining = std::max<std::int64_t>(0, *_options.Frames - 1);
    }
    _loop.Run(remaining);
    // A run that never got past the loading screen failed, however long it ran: scripts and tests
    // that run the game for a number of frames see it in the exit status.
    if (!_app->StartUpCompleted()) {
        engine::Log::Error("tessera: start-up did not complete; the game stayed on the loading screen");
        return 1;
    }
    return ScriptedPlayExitCode();
}

}  // namespace tessera::app
