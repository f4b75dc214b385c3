#pragma once
// Resumes suspended main-thread operations at their place in the frame: the next frame's
// per-frame pass, the next fixed step, or the first per-frame pass after some seconds of game
// time. The main loop drives it; operations reach it through the awaitables below.
#include <coroutine>
#include <cstdint>
#include <optional>
#include <queue>
#include <vector>

namespace tessera::engine {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running main loop. Throws when there is none.
    static Scheduler& Current();
    static bool HasCurrent();

    void ScheduleNextFrame(std::coroutine_handle<> handle);
    void ScheduleNextFixedStep(std::coroutine_handle<> handle);
    void ScheduleAfterSeconds(double seconds, std::coroutine_handle<> handle);

    // Called by the main loop.
    void BeginFrame(std::int64_t frame) {
        _frame = frame;
        _inFrame = true;
    }
    void RunFixedStep();
    void RunFramePass(double gameTime, std::int64_t frame);
    void EndFrame();

    std::size_t PendingCount() const;
    // Whether anything waits for the next frame or fixed step.
    bool HasFrameWaiters() const { return !_nextFrame.empty() || !_ready.empty() || !_fixed.empty(); }
    // The game time the soonest timed wait ends at, if any waits.
    std::optional<double> NextTimerDeadline() const;

private:
    struct Timer {
        double deadline;
        std::uint64_t order;
        std::int64_t frame;
        std::coroutine_handle<> handle;
        bool operator>(const Timer& other) const {
            return deadline != other.deadline ? deadline > other.deadline : order > other.order;
        }
    };

    static void ResumeAll(std::vector<std::coroutine_handle<>>& handles);

    std::vector<std::coroutine_handle<>> _nextFrame;  // registered this frame
    std::vector<std::coroutine_handle<>> _ready;      // resumed in the coming per-frame pass
    std::vector<std::coroutine_handle<>> _fixed;
    std::vector<std::coroutine_handle<>> _running;  // the batch being resumed (reused storage)
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> _timers;
    std::uint64_t _timerOrder = 0;
    std::int64_t _frame = 0;
    bool _inFrame = false;
    Scheduler* _previous = nullptr;
};

// co_await NextFrame(): resume in the next frame's per-frame pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Scheduler::Current().ScheduleNextFrame(handle);
    }
    void await_resume() const noexcept {}
};

// co_await NextFixedStep(): resume at the next fixed step (60 a second of game time).
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Scheduler::Current().ScheduleNextFixedStep(handle);
    }
    void await_resume() const noexcept {}
};

// co_await WaitSeconds(s): resume in the first per-frame pass at least s seconds of game time later.
struct WaitSeconds {
    explicit WaitSeconds(double waitSeconds) : seconds(waitSeconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Scheduler::Current().ScheduleAfterSeconds(seconds, handle);
    }
    void await_resume() const noexcept {}
};

}  // namespace tessera::engine
