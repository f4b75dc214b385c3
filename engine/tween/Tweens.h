#pragma once
// The game's way to start and stop tweens: each call goes to the tween manager of the running
// main loop. Tweens use DefaultEase unless told otherwise:
//   Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
#include <functional>

#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace tessera::engine {

class Tweens {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration);
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);

    static bool Kill(TweenHandle handle, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);

    // Completes when the tween completes; see TweenCompletion for kills and cancellation.
    static Task<> WaitForCompletion(TweenHandle handle, CancellationToken token = {});
};

}  // namespace tessera::engine
