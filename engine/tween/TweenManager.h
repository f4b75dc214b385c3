#pragma once
// Runs the tweens of one main loop: it advances every running tween with game time in the frame's
// Tweens phase, right after the per-frame pass. Tweens live in pooled slots that are recycled
// (see TweenHandle for why old handles stay safe). In safe mode a tween whose setter or callback
// throws is logged once and stopped while the others go on. Game code reaches the manager of the
// running loop through Tweens.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/detail/TweenDriver.h"

namespace tessera::engine {

class MainLoop;
class TweenCompletion;

struct TweenSettings {
    bool SafeMode = true;
};

class TweenManager {
public:
    explicit TweenManager(MainLoop& loop, TweenSettings settings = {});
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The newest manager still alive. Throws when there is none.
    static TweenManager& Current();
    static bool HasCurrent();
    // The live manager with this serial, or null (its handles then refer to nothing).
    static TweenManager* Find(std::uint32_t serial);

    // A tween from the value the getter reads when the tween begins (its first step) to end.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                   float duration);
    // A tween of a plain value from `from` to `to`, handed to onUpdate at each step.
    TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);

    bool IsActive(TweenHandle handle) const;
    bool Kill(TweenHandle handle, bool complete = false);
    // Kills every running tween with this target; returns how many.
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);

    void SetEase(TweenHandle handle, Ease ease);
    void SetTarget(TweenHandle handle, const void* target);
    void SetOnComplete(TweenHandle handle, std::function<void()> callback);

    int ActiveCount() const { return _activeCount; }
    // Storage slots ever made; stays flat while tweens come and go (recycling).
    std::size_t SlotCount() const { return _slots.size(); }
    const TweenSettings& Settings() const { return _settings; }

    // One step of every running tween; the Tweens phase calls it with Time::DeltaTime(). Tweens
    // started during a step take their first step in the next one.
    void Update(float deltaTime);

private:
    friend class TweenCompletion;

    struct Slot {
        std::uint32_t Generation = 1;
        bool Active = false;
        bool Started = false;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
        Ease Easing = DefaultEase;
        const void* Target = nullptr;
        std::uint64_t CreatedInPass = 0;
        std::unique_ptr<detail::ITweenDriver> Driver;
        std::function<void()> Completed;
        std::vector<TweenCompletion*> Waiters;
    };

    TweenHandle Start(std::unique_ptr<detail::ITweenDriver> driver, float duration);
    Slot* Resolve(TweenHandle handle);
    const Slot* Resolve(TweenHandle handle) const;
    TweenHandle HandleOf(std::uint32_t index) const;
    void Step(std::uint32_t index, float deltaTime);
    // Runs a step or a kill of one tween. When a setter or callback throws, that tween is stopped;
    // in safe mode the error is logged and swallowed, otherwise it is passed on.
    template <class Action>
    void Guarded(std::uint32_t index, Action&& action);
    // Frees the slot, then runs the callback (when completed) and resumes whoever awaited it.
    void Finish(std::uint32_t index, bool completed);
    void Free(std::uint32_t index);
    void CancelWaitersWithCancelledTokens();
    void AddWaiter(TweenHandle handle, TweenCompletion* waiter);
    void RemoveWaiter(TweenCompletion* waiter);

    MainLoop& _loop;
    TweenSettings _settings;
    Subscription _subscription = 0;
    Subscription _demand = 0;
    std::uint32_t _serial = 0;
    // A deque keeps slot references stable while callbacks start new tweens.
    std::deque<Slot> _slots;
    std::vector<std::uint32_t> _free;
    int _activeCount = 0;
    std::uint64_t _pass = 0;
    bool _updating = false;
};

}  // namespace tessera::engine
