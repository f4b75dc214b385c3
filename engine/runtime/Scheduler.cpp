#include "engine/runtime/Scheduler.h"

#include <stdexcept>

#include "engine/runtime/Time.h"

namespace tessera::engine {

namespace {
Scheduler* g_current = nullptr;
}

Scheduler::Scheduler() : _previous(g_current) {
    g_current = this;
}

Scheduler::~Scheduler() {
    if (g_current == this) {
        g_current = _previous;
    }
    // Operations still waiting when the loop ends will never run again: free their frames (and,
    // through their task states, the frames that awaited them).
    auto destroyAll = [](std::vector<std::coroutine_handle<>>& handles) {
        std::vector<std::coroutine_handle<>> taken;
        taken.swap(handles);
        for (auto handle : taken) {
            handle.destroy();
        }
    };
    destroyAll(_nextFrame);
    destroyAll(_ready);
    destroyAll(_fixed);
    while (!_timers.empty()) {
        auto handle = _timers.top().handle;
        _timers.pop();
        handle.destroy();
    }
}

Scheduler& Scheduler::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("Scheduler::Current(): no main loop is running");
    }
    return *g_current;
}

bool Scheduler::HasCurrent() {
    return g_current != nullptr;
}

void Scheduler::ScheduleNextFrame(std::coroutine_handle<> handle) {
    // Between frames (start-up, tests), "the next frame" is the one about to run.
    (_inFrame ? _nextFrame : _ready).push_back(handle);
}

void Scheduler::ScheduleNextFixedStep(std::coroutine_handle<> handle) {
    _fixed.push_back(handle);
}

void Scheduler::ScheduleAfterSeconds(double seconds, std::coroutine_handle<> handle) {
    _timers.push({Time::GameTime() + seconds, _timerOrder++, _frame, handle});
}

void Scheduler::ResumeAll(std::vector<std::coroutine_handle<>>& handles) {
    for (auto handle : handles) {
        handle.resume();
    }
    handles.clear();
}

void Scheduler::RunFixedStep() {
    // Waits made during this step belong to the next one.
    _running.swap(_fixed);
    ResumeAll(_running);
}

void Scheduler::RunFramePass(double gameTime, std::int64_t frame) {
    _running.swap(_ready);
    ResumeAll(_running);

    // Timers due by now, but never in the frame that set them.
    std::vector<Timer> notYet;
    while (!_timers.empty() && _timers.top().deadline <= gameTime) {
        Timer timer = _timers.top();
        _timers.pop();
        if (timer.frame >= frame) {
            notYet.push_back(timer);
            continue;
        }
        timer.handle.resume();
    }
    for (const auto& timer : notYet) {
        _timers.push(timer);
    }
}

void Scheduler::EndFrame() {
    _inFrame = false;
    // Everything that asked for "the next frame" during this one runs in the next per-frame pass.
    if (_ready.empty()) {
        _ready.swap(_nextFrame);
    } else {
        _ready.insert(_ready.end(), _nextFrame.begin(), _nextFrame.end());
        _nextFrame.clear();
    }
}

std::optional<double> Scheduler::NextTimerDeadline() const {
    if (_timers.empty()) {
        return std::nullopt;
    }
    return _timers.top().deadline;
}

std::size_t Scheduler::PendingCount() const {
    return _nextFrame.size() + _ready.size() + _fixed.size() + _timers.size();
}

}  // namespace tessera::engine
