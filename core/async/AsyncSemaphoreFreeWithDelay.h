#pragma once
// A semaphore that carries a delay meant for its release (0.1 s on the download limit). The delay
// is kept for its owner to read; the release itself is the base one, immediate.
#include "core/async/AsyncSemaphore.h"

namespace tessera::core {

class AsyncSemaphoreFreeWithDelay : public AsyncSemaphore {
public:
    AsyncSemaphoreFreeWithDelay(int max, float delay) : AsyncSemaphore(max), _delay(delay) {}

    // Seconds; takes no part in FreeOne.
    float Delay() const { return _delay; }

private:
    const float _delay;
};

}  // namespace tessera::core
