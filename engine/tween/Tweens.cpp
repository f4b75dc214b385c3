/*
 * Forwards game code's tween calls. Starting tweens and group kills go to the newest live manager,
 * while Kill and waiting follow the handle to the manager that made it. Starting a tween with no
 * manager alive throws.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenCompletion.h"
#include "engine/tween/TweenManager.h"

namespace tessera::engine {

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    return TweenManager::Current().To(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
    return TweenManager::Current().To(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return TweenManager::Current().Value(from, to, duration, std::move(onUpdate));
}

bool Tweens::Kill(TweenHandle handle, bool complete) {
    return handle.Kill(complete);
}

int Tweens::KillTarget(const void* target, bool complete) {
    // Without a manager there is nothing to kill, so the answer is 0 where Current() would throw.
    return TweenManager::HasCurrent() ? TweenManager::Current().KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    return TweenManager::HasCurrent() ? TweenManager::Current().KillAll(complete) : 0;
}

// Both parameters are taken by value so they live in the coroutine frame while it is suspended. A
// cancellation error from the wait passes on into the returned task.
Task<> Tweens::WaitForCompletion(TweenHandle handle, CancellationToken token) {
    co_await TweenCompletion(handle, std::move(token));
}

}  // namespace tessera::engine
