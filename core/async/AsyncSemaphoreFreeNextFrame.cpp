/*
 * Raises the pending count at once but lowers _current only after WaitForUpdate, so the hold still
 * counts as taken until then.
 */
#include "core/async/AsyncSemaphoreFreeNextFrame.h"

#include "core/async/WaitForUpdate.h"

namespace tessera::core {

void AsyncSemaphoreFreeNextFrame::FreeOne() {
    CheckHoldToFree(_pendingReleases);
    ++_pendingReleases;
    FreeAfterFrame().Detach();
}

engine::Task<> AsyncSemaphoreFreeNextFrame::FreeAfterFrame() {
    co_await WaitForUpdate::Instance;
    --_pendingReleases;
    --_current;
}

}  // namespace tessera::core
