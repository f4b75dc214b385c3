#pragma once
// Per-frame progress for animations: drives a value from 0 to 1 over a duration in seconds.
#include <functional>

#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"

namespace tessera::core {

class ExecuteUtils {
public:
    // Calls onUpdate(0) at once, then once per frame with the progress so far (the frame's time
    // step over the duration, added up and held within [0, 1]) until the last call, which passes
    // exactly 1. useUnscaledDeltaTime reads the real frame time instead of game time. A duration
    // of zero or less (or not a number) finishes in the first frame. A cancelled token ends it with
    // OperationCanceledError after a frame's wait.
    static engine::Task<> DeltaUpdate(std::function<void(float)> onUpdate, float duration,
                                      engine::CancellationToken cancellationToken = {},
                                      bool useUnscaledDeltaTime = false);
};

}  // namespace tessera::core
