#pragma once
// The frame loop. One frame: input -> pointer dispatch -> fixed steps -> per-frame pass ->
// tweens -> after-frame pass -> layout -> render -> present. Engine modules hook into the phases;
// coroutines are resumed by the scheduler inside the fixed steps and the per-frame pass.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "engine/runtime/ApplicationNotices.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::engine {

enum class FramePhase {
    Input,            // poll system events, update touches and the pointer
    PointerDispatch,  // click and drag events
    FixedStep,        // once per fixed step, before the fixed-step coroutines
    Update,           // components' per-frame hook, before the coroutines waiting for a frame
    Tweens,
    LateUpdate,  // components' after-frame hook
    Layout,
    Render,
    Present,
};

struct MainLoopOptions {
    // When set, every frame advances exactly this many seconds of real time (deterministic runs).
    std::optional<float> FixedFrameStep;
    float FixedDeltaTime = 1.0f / 60.0f;
    // Longer frames are cut to this before scaling, so a stall does not jump the game.
    float MaximumDeltaTime = 1.0f / 3.0f;
    unsigned WorkerThreads = 0;
    // Frames a second at most where presenting does not wait for the display; 0: no cap.
    double FrameRateCap = FramePacer::DefaultFrameRateCap;
};

class MainLoop {
public:
    explicit MainLoop(MainLoopOptions options = {});
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    static MainLoop& Current();
    static bool HasCurrent();

    Subscription On(FramePhase phase, std::function<void()> handler);
    void Off(FramePhase phase, Subscription subscription);

    void RunFrame();
    // Runs frames until a quit is requested or, when given, that many frames ran. Raises the quit
    // notice once at the end. Between frames the pacer waits as vsync, the frame cap and the
    // game's activity say; fixed-step runs never wait, and runs of a set number of frames never
    // rest waiting for input (their frame count is their clock).
    void Run(std::optional<std::int64_t> frames = std::nullopt);
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    Scheduler& GetScheduler() { return _scheduler; }
    WorkerPool& Workers() { return _workers; }
    ApplicationNotices& Notices() { return _notices; }
    FramePacer& Pacer() { return _pacer; }
    const MainLoopOptions& Options() const { return _options; }

    // Receives errors of detached tasks after they were logged. It must not log them again; the
    // default keeps the game running.
    std::function<void(std::exception_ptr)> UnhandledErrorHandler;
    void HandleUnhandledError(std::exception_ptr error);
    int UnhandledErrorCount() const { return _unhandledErrorCount; }

private:
    void RunPhase(FramePhase phase);
    float MeasureFrameTime();
    void RaiseQuitOnce();
    void WaitForNextFrame(bool frameLimited);
    // How soon the coroutines waiting in the scheduler need a frame, in real seconds.
    double SchedulerDemand() const;

    MainLoopOptions _options;
    WorkerPool _workers;
    Scheduler _scheduler;
    ApplicationNotices _notices;
    FramePacer _pacer;
    Event<> _phases[static_cast<int>(FramePhase::Present) + 1];
    std::chrono::steady_clock::time_point _lastFrame;
    double _fixedAccumulator = 0.0;
    float _restedSeconds = 0.0f;  // of the coming frame's elapsed time, spent resting
    bool _firstFrame = true;
    bool _quitRequested = false;
    bool _quitRaised = false;
    int _unhandledErrorCount = 0;
    MainLoop* _previous = nullptr;
};

}  // namespace tessera::engine
