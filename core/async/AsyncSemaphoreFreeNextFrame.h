#pragma once
// A semaphore whose release takes effect in the next frame: a hold given back during a frame
// cannot be taken again in that same frame. The texture-creation limit uses it, so at most one
// batch of sprites is made per frame.
#include "core/async/AsyncSemaphore.h"

namespace tessera::core {

class AsyncSemaphoreFreeNextFrame : public AsyncSemaphore {
public:
    explicit AsyncSemaphoreFreeNextFrame(int max) : AsyncSemaphore(max) {}

    // Starts a detached release that waits for the next frame; the caller does not wait for it.
    void FreeOne() override;

    // Releases started and not yet in effect.
    int PendingReleases() const { return _pendingReleases; }

private:
    engine::Task<> FreeAfterFrame();

    int _pendingReleases = 0;
};

}  // namespace tessera::core
