#pragma once
// A counting semaphore for main-thread operations: at most Max() holders at once. A free hold is
// taken at once; otherwise the waiter looks again at every fixed step. Waiters are not queued:
// after a release, whichever waiter looks first takes the hold. The counter is a plain integer
// touched only on the main thread.
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"

namespace tessera::core {

class AsyncSemaphore {
public:
    // max: holders allowed at once, at least 1.
    explicit AsyncSemaphore(int max);
    virtual ~AsyncSemaphore() = default;
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Completes when the caller holds the semaphore. A cancelled token ends the wait with
    // OperationCanceledError after a fixed step; a hold taken at once does not look at it.
    engine::Task<> WaitOne(engine::CancellationToken cancellationToken = {});

    // Gives back one hold taken by WaitOne. Freeing more than is held is a programming error.
    virtual void FreeOne();

    int Max() const { return _max; }
    int Current() const { return _current; }

protected:
    // Checks that a hold is there to free, counting releases already on their way.
    void CheckHoldToFree(int pendingReleases) const;

    int _max;
    int _current = 0;
};

}  // namespace tessera::core
