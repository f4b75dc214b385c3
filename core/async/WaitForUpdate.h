#pragma once
// The wait instruction for "the next frame": an awaitable that never asks to keep waiting, so an
// operation that awaits it resumes in the next frame's per-frame pass. Stateless, so one shared
// instance serves every wait and a wait allocates nothing.
#include <coroutine>

#include "engine/runtime/Scheduler.h"

namespace tessera::core {

class WaitForUpdate {
public:
    // The shared instance: co_await WaitForUpdate::Instance;
    static const WaitForUpdate Instance;

    // The instruction never holds an operation beyond the frame it waits for.
    bool KeepWaiting() const noexcept { return false; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        engine::Scheduler::Current().ScheduleNextFrame(handle);
    }
    void await_resume() const noexcept {}
};

inline constexpr WaitForUpdate WaitForUpdate::Instance{};

}  // namespace tessera::core
