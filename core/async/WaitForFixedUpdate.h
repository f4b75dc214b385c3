#pragma once
// The wait instruction for "the next fixed step" (60 a second of game time). Like WaitForUpdate it
// is stateless and shared; semaphore waiters retry on it.
#include <coroutine>

#include "engine/runtime/Scheduler.h"

namespace tessera::core {

class WaitForFixedUpdate {
public:
    // The shared instance: co_await WaitForFixedUpdate::Instance;
    static const WaitForFixedUpdate Instance;

    bool KeepWaiting() const noexcept { return false; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        engine::Scheduler::Current().ScheduleNextFixedStep(handle);
    }
    void await_resume() const noexcept {}
};

inline constexpr WaitForFixedUpdate WaitForFixedUpdate::Instance{};

}  // namespace tessera::core
