#include "core/async/ExecuteUtils.h"

#include <algorithm>

#include "core/async/WaitForUpdate.h"
#include "engine/runtime/Time.h"

namespace tessera::core {

namespace {
// The share of the whole run that one frame's time step adds, within [0, 1]. Worked out as
// step / duration in double precision rather than step * (1 / duration): a zero or tiny duration
// would make the increment infinite and a zero step (a paused game) would then give NaN.
float ProgressStep(float timeStep, float duration) {
    if (!(duration > 0.0f)) {
        return 1.0f;
    }
    const double share = static_cast<double>(timeStep) / static_cast<double>(duration);
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}
}  // namespace

engine::Task<> ExecuteUtils::DeltaUpdate(std::function<void(float)> onUpdate, float duration,
                                         engine::CancellationToken cancellationToken,
                                         bool useUnscaledDeltaTime) {
    float progress = 0.0f;
    onUpdate(progress);
    while (progress < 1.0f) {
        co_await WaitForUpdate::Instance;
        cancellationToken.ThrowIfCancellationRequested();
        const float timeStep =
            useUnscaledDeltaTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        progress = std::clamp(progress + ProgressStep(timeStep, duration), 0.0f, 1.0f);
        onUpdate(progress);
    }
}

}  // namespace tessera::core
