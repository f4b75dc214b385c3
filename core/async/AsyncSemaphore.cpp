#include "core/async/AsyncSemaphore.h"

#include <stdexcept>
#include <string>

#include "core/async/WaitForFixedUpdate.h"
#include "engine/runtime/Errors.h"

namespace tessera::core {

AsyncSemaphore::AsyncSemaphore(int max) : _max(max) {
    // A semaphore nobody can take would leave every waiter waiting for ever.
    if (max < 1) {
        throw engine::ArgumentOutOfRangeError("max", std::to_string(max));
    }
}

engine::Task<> AsyncSemaphore::WaitOne(engine::CancellationToken cancellationToken) {
    while (_current >= _max) {
        co_await WaitForFixedUpdate::Instance;
        cancellationToken.ThrowIfCancellationRequested();
    }
    ++_current;
}

void AsyncSemaphore::FreeOne() {
    CheckHoldToFree(0);
    --_current;
}

void AsyncSemaphore::CheckHoldToFree(int pendingReleases) const {
    // An unmatched release would push the counter below zero and let more than _max holders in.
    if (_current - pendingReleases <= 0) {
        throw std::logic_error("AsyncSemaphore::FreeOne(): no hold to free");
    }
}

}  // namespace tessera::core
