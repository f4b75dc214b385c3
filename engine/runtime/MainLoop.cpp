#include "engine/runtime/MainLoop.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace tessera::engine {

namespace {
MainLoop* g_current = nullptr;
// Bounds the fixed steps of one frame, so a long frame cannot spiral into ever more steps.
constexpr int kMaxFixedStepsPerFrame = 30;
}  // namespace

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _gameTime = 0.0;
    _realTime = 0.0;
    _frameCount = 0;
    _fixedTime = 0.0;
    _timeScale = 1.0f;
}

MainLoop::MainLoop(MainLoopOptions options)
    : _options(options), _workers(options.WorkerThreads), _previous(g_current) {
    g_current = this;
    Time::Reset();
    Time::_fixedDeltaTime = _options.FixedDeltaTime;
    Time::_maximumDeltaTime = _options.MaximumDeltaTime;
    _pacer.SetFrameRateCap(_options.FrameRateCap);
    _pacer.AddDemand([this] { return SchedulerDemand(); });
    _pacer.AddDemand([this] { return _workers.OutstandingJobs() > 0 ? FramePacer::Now : FramePacer::Never; });
}

MainLoop::~MainLoop() {
    if (g_current == this) {
        g_current = _previous;
    }
}

MainLoop& MainLoop::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("MainLoop::Current(): no main loop exists");
    }
    return *g_current;
}

bool MainLoop::HasCurrent() {
    return g_current != nullptr;
}

Subscription MainLoop::On(FramePhase phase, std::function<void()> handler) {
    return _phases[static_cast<int>(phase)].Add(std::move(handler));
}

void MainLoop::Off(FramePhase phase, Subscription subscription) {
    _phases[static_cast<int>(phase)].Remove(subscription);
}

void MainLoop::RunPhase(FramePhase phase) {
    try {
        _phases[static_cast<int>(phase)].Invoke();
    } catch (const std::exception& error) {
        // A failing hook is logged and the frame goes on, as the game must keep running.
        Log::Error(error.what());
    }
}

float MainLoop::MeasureFrameTime() {
    const auto now = std::chrono::steady_clock::now();
    float elapsed = 0.0f;
    if (!_firstFrame) {
        elapsed = std::chrono::duration<float>(now - _lastFrame).count();
    }
    _lastFrame = now;
    if (_options.FixedFrameStep) {
        elapsed = *_options.FixedFrameStep;
    }
    return elapsed;
}

void MainLoop::RunFrame() {
    const float real = MeasureFrameTime();
    _firstFrame = false;
    Time::_frameCount += 1;
    Time::_unscaledDeltaTime = real;
    Time::_realTime += real;
    // A stall is cut to the maximum, so it does not jump the game; a rest the pacer chose is not a
    // stall: its time passes in full (a timed wait that it slept out then ends on time).
    const float rested = std::min(_restedSeconds, real);
    _restedSeconds = 0.0f;
    Time::_deltaTime = (std::min(real - rested, _options.MaximumDeltaTime) + rested) * Time::_timeScale;
    Time::_gameTime += Time::_deltaTime;
    _scheduler.BeginFrame(Time::_frameCount);
    _pacer.BeginFrame();

    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::PointerDispatch);

    _fixedAccumulator += Time::_deltaTime;
    const double step = _options.FixedDeltaTime;
    int steps = 0;
    // A small tolerance keeps 1/60 s frames at exactly one step despite rounding.
    while (_fixedAccumulator + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        _fixedAccumulator -= step;
        Time::_fixedTime += step;
        ++steps;
        RunPhase(FramePhase::FixedStep);
        _scheduler.RunFixedStep();
    }
    if (steps == kMaxFixedStepsPerFrame) {
        _fixedAccumulator = 0.0;
    }

    RunPhase(FramePhase::Update);
    _scheduler.RunFramePass(Time::_gameTime, Time::_frameCount);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::Present);
    _scheduler.EndFrame();
}

void MainLoop::Run(std::optional<std::int64_t> frames) {
    std::int64_t ran = 0;
    while (!_quitRequested && (!frames || ran < *frames)) {
        if (ran > 0) {
            WaitForNextFrame(frames.has_value());
        }
        RunFrame();
        ++ran;
    }
    RaiseQuitOnce();
}

void MainLoop::WaitForNextFrame(bool frameLimited) {
    if (_options.FixedFrameStep || _firstFrame) {
        return;  // deterministic runs: the frame count is the clock
    }
    const auto restStart = std::chrono::steady_clock::now();
    if (_pacer.WaitForNextFrame(_lastFrame, !frameLimited) == FramePacer::Wait::Idle) {
        _restedSeconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - restStart).count();
    }
}

double MainLoop::SchedulerDemand() const {
    const std::optional<double> due = _scheduler.NextTimerDeadline();
    if (_scheduler.HasFrameWaiters()) {
        return FramePacer::Now;
    }
    if (!due || Time::_timeScale <= 0.0f) {
        return FramePacer::Never;
    }
    return (*due - Time::_gameTime) / Time::_timeScale;
}

void MainLoop::RaiseQuitOnce() {
    if (_quitRaised) {
        return;
    }
    _quitRaised = true;
    try {
        _notices.RaiseQuit();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void MainLoop::HandleUnhandledError(std::exception_ptr error) {
    ++_unhandledErrorCount;
    if (UnhandledErrorHandler) {
        UnhandledErrorHandler(std::move(error));
    }
}

}  // namespace tessera::engine
