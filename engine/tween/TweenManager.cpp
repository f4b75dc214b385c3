/*
 * Stores tweens in recycled slots and advances them once per Tweens phase. Start fills a slot,
 * Update steps each running one through Guarded and Step, and Finish frees the slot before it runs
 * the callback and resumes waiters. Setters, callbacks and resumed coroutines may call back into
 * the manager at those points, so the code re-checks a slot's generation after running them and
 * copies lists before walking them. The free list, the active count and the generations must
 * change together, which is why only Start and Free touch them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenCompletion.h"

namespace tessera::engine {

namespace {
// Live managers, newest last. Handles find their manager here by serial, so a handle that outlived
// its manager refers to nothing instead of to freed memory.
std::vector<TweenManager*>& LiveManagers() {
    static std::vector<TweenManager*> managers;
    return managers;
}
std::uint32_t g_lastSerial = 0;
}  // namespace

TweenManager::TweenManager(MainLoop& loop, TweenSettings settings)
    : _loop(loop), _settings(settings), _serial(++g_lastSerial) {
    // Checked before anything is registered, because the destructor doesn't run for a constructor
    // that throws and couldn't undo a subscription.
    for (TweenManager* other : LiveManagers()) {
        if (&other->_loop == &loop) {
            throw std::logic_error(
                "TweenManager::TweenManager(): this main loop already has a tween manager");
        }
    }
    LiveManagers().push_back(this);
    _subscription = _loop.On(FramePhase::Tweens, [this] { Update(Time::DeltaTime()); });
    // This depends on _activeCount matching the active slots exactly: a count left too high would
    // keep demanding frames, one too low would let the loop idle during a tween.
    _demand = _loop.Pacer().AddDemand(
        [this] { return _activeCount > 0 ? FramePacer::Now : FramePacer::Never; });
}

TweenManager::~TweenManager() {
    _loop.Off(FramePhase::Tweens, _subscription);
    _loop.Pacer().RemoveDemand(_demand);
    std::erase(LiveManagers(), this);
    std::vector<TweenCompletion*> waiters;
    for (Slot& slot : _slots) {
        waiters.insert(waiters.end(), slot.Waiters.begin(), slot.Waiters.end());
        slot.Waiters.clear();
    }
    // The slots are emptied by now, and _registered is cleared before each destroy, so the
    // TweenCompletion destructor that runs with the frame doesn't call back into this manager.
    for (TweenCompletion* waiter : waiters) {
        waiter->_registered = false;
        waiter->_outcome = TweenCompletion::Outcome::Stopped;
        waiter->_continuation.destroy();
    }
}

TweenManager& TweenManager::Current() {
    if (LiveManagers().empty()) {
        throw std::logic_error("TweenManager::Current(): no tween manager exists");
    }
    return *LiveManagers().back();
}

bool TweenManager::HasCurrent() {
    return !LiveManagers().empty();
}

TweenManager* TweenManager::Find(std::uint32_t serial) {
    for (TweenManager* manager : LiveManagers()) {
        if (manager->_serial == serial) {
            return manager;
        }
    }
    return nullptr;
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             float duration) {
    return Start(
        std::make_unique<detail::TweenDriver<float>>(std::move(getter), std::move(setter), std::nullopt, end),
        duration);
}

TweenHandle TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             Vector3 end, float duration) {
    return Start(std::make_unique<detail::TweenDriver<Vector3>>(std::move(getter), std::move(setter),
                                                                std::nullopt, end),
                 duration);
}

TweenHandle TweenManager::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The start value is known here, so there is no getter; To does the reverse and passes nullopt
    // with a getter.
    return Start(std::make_unique<detail::TweenDriver<float>>(nullptr, std::move(onUpdate), from, to),
                 duration);
}

// Reuses the most recently freed slot before growing the deque. Completed and Waiters aren't set
// here because Free already emptied them, and Generation keeps the value Free gave it. A negative
// duration becomes 0, which ends the tween on its first step.
TweenHandle TweenManager::Start(std::unique_ptr<detail::ITweenDriver> driver, float duration) {
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.Active = true;
    slot.Started = false;
    slot.Duration = std::max(duration, 0.0f);
    slot.Elapsed = 0.0f;
    slot.Easing = DefaultEase;
    slot.Target = nullptr;
    // A tween started during a step waits for the next one; one started between steps takes the
    // coming one.
    slot.CreatedInPass = _updating ? _pass : 0;
    slot.Driver = std::move(driver);
    ++_activeCount;
    return HandleOf(index);
}

TweenHandle TweenManager::HandleOf(std::uint32_t index) const {
    return TweenHandle{_serial, index, _slots[index].Generation};
}

// Every handle operation passes through here. If slot 3 was handed out with generation 1 and then
// freed, it now has generation 2, so the old handle gets null even while a newer tween runs in
// that slot.
TweenManager::Slot* TweenManager::Resolve(TweenHandle handle) {
    if (handle.Manager != _serial || handle.Index >= _slots.size()) {
        return nullptr;
    }
    Slot& slot = _slots[handle.Index];
    return slot.Active && slot.Generation == handle.Generation ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(TweenHandle handle) const {
    return const_cast<TweenManager*>(this)->Resolve(handle);
}

bool TweenManager::IsActive(TweenHandle handle) const {
    return Resolve(handle) != nullptr;
}

bool TweenManager::Kill(TweenHandle handle, bool complete) {
    Slot* slot = Resolve(handle);
    if (slot == nullptr) {
        return false;
    }
    // Guarded treats a throwing setter or callback as it does during a step. In safe mode the
    // error is swallowed, and the result is still true because the tween did end.
    Guarded(handle.Index, [&] {
        if (complete) {
            slot->Driver->ApplyEnd();
        }
        Finish(handle.Index, complete);
    });
    return true;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Only the tweens running now: callbacks of completed ones may start new tweens.
    std::vector<TweenHandle> victims;
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Active && _slots[i].Target == target) {
            victims.push_back(HandleOf(i));
        }
    }
    int killed = 0;
    // Kill resolves each handle again, so a victim already ended by an earlier victim's callback
    // is skipped and not counted.
    for (TweenHandle victim : victims) {
        killed += Kill(victim, complete) ? 1 : 0;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    // Handles are collected first for the same reason as in KillTarget: tweens started by
    // completion callbacks survive.
    std::vector<TweenHandle> victims;
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Active) {
            victims.push_back(HandleOf(i));
        }
    }
    int killed = 0;
    for (TweenHandle victim : victims) {
        killed += Kill(victim, complete) ? 1 : 0;
    }
    return killed;
}

void TweenManager::SetEase(TweenHandle handle, Ease ease) {
    if (Slot* slot = Resolve(handle)) {
        slot->Easing = ease;
    }
}

void TweenManager::SetTarget(TweenHandle handle, const void* target) {
    if (Slot* slot = Resolve(handle)) {
        slot->Target = target;
    }
}

void TweenManager::SetOnComplete(TweenHandle handle, std::function<void()> callback) {
    if (Slot* slot = Resolve(handle)) {
        slot->Completed = std::move(callback);
    }
}

void TweenManager::Update(float deltaTime) {
    // Incremented first, so a pass number is at least 1 and never equals the 0 that marks tweens
    // started between steps.
    ++_pass;
    _updating = true;
    // Slots added during the pass are past this count and wait for the next pass anyway.
    const auto count = static_cast<std::uint32_t>(_slots.size());
    try {
        for (std::uint32_t i = 0; i < count; ++i) {
            const Slot& slot = _slots[i];
            // The pass check matters for recycled slots: a callback at index 2 may start a tween
            // in free slot 5, which this loop has yet to reach.
            if (slot.Active && slot.CreatedInPass != _pass) {
                Guarded(i, [&] { Step(i, deltaTime); });
            }
        }
        // Runs after the steps, so a wait whose tween completes in this pass ends as completed
        // even if its token was cancelled too.
        CancelWaitersWithCancelledTokens();
    } catch (...) {
        _updating = false;
        throw;
    }
    _updating = false;
}

template <class Action>
void TweenManager::Guarded(std::uint32_t index, Action&& action) {
    // Remembered because the action may free the slot and a callback may refill it. When a
    // completion callback throws, Finish has already freed the slot, so the changed generation
    // prevents a second Finish.
    const std::uint32_t generation = _slots[index].Generation;
    try {
        action();
    } catch (...) {
        // The failing tween stops (it would fail again every frame); it is not completed.
        if (_slots[index].Active && _slots[index].Generation == generation) {
            Finish(index, false);
        }
        if (!_settings.SafeMode) {
            throw;
        }
        std::string what = "unknown error";
        // Rethrowing inside the handler recovers the exception's type; anything not derived from
        // std::exception keeps the default text.
        try {
            throw;
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        Log::Error("TweenManager: a tween failed and was stopped: " + what);
    }
}

void TweenManager::Step(std::uint32_t index, float deltaTime) {
    Slot& slot = _slots[index];
    const std::uint32_t generation = slot.Generation;
    // The getter or setter may kill this very tween, and its slot may already hold another, so
    // both the flag and the generation are tested.
    const auto stillRunning = [&] { return slot.Active && slot.Generation == generation; };
    if (!slot.Started) {
        slot.Started = true;
        slot.Driver->Begin();
        if (!stillRunning()) {
            return;
        }
    }
    slot.Elapsed += deltaTime;
    // Tested before the division below, so a zero duration ends here. With duration 0.5 and steps
    // of 0.2, the first two apply the eased shares for 0.4 and 0.8; the third reaches 0.6 and sets
    // the end value without using the curve.
    if (slot.Elapsed >= slot.Duration) {
        slot.Driver->ApplyEnd();
        if (stillRunning()) {
            Finish(index, true);
        }
        return;
    }
    slot.Driver->Apply(EaseValue(slot.Easing, slot.Elapsed / slot.Duration));
}

void TweenManager::Finish(std::uint32_t index, bool completed) {
    Slot& slot = _slots[index];
    // Both are moved out because Free clears them. Freeing first lets the callback see the tween
    // as ended and start a new one, possibly in this same slot.
    std::function<void()> callback = std::move(slot.Completed);
    std::vector<TweenCompletion*> waiters = std::move(slot.Waiters);
    Free(index);

    std::exception_ptr error;
    if (completed && callback) {
        try {
            callback();
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Whoever awaited the tween learns its end even when the callback failed.
    for (TweenCompletion* waiter : waiters) {
        waiter->Resume(completed ? TweenCompletion::Outcome::Completed : TweenCompletion::Outcome::Stopped);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// Changing the generation is what ends every outstanding handle to this tween. Call it once per
// active tween: a second call would put the index on the free list twice, and two tweens would
// share a slot.
void TweenManager::Free(std::uint32_t index) {
    Slot& slot = _slots[index];
    slot.Active = false;
    slot.Driver.reset();
    slot.Completed = nullptr;
    slot.Waiters.clear();
    slot.Target = nullptr;
    // Generation 0 is never handed out, so a wrapped counter can't match an empty handle.
    slot.Generation = slot.Generation == UINT32_MAX ? 1 : slot.Generation + 1;
    _free.push_back(index);
    --_activeCount;
}

void TweenManager::CancelWaitersWithCancelledTokens() {
    // Gathered first because resumed coroutines may add or remove waiters, which would disturb a
    // walk over the slots. The tween itself keeps running.
    std::vector<TweenCompletion*> cancelled;
    for (Slot& slot : _slots) {
        for (TweenCompletion* waiter : slot.Waiters) {
            if (waiter->_token.IsCancellationRequested()) {
                cancelled.push_back(waiter);
            }
        }
    }
    for (TweenCompletion* waiter : cancelled) {
        RemoveWaiter(waiter);
        waiter->Resume(TweenCompletion::Outcome::Stopped);
    }
}

void TweenManager::AddWaiter(TweenHandle handle, TweenCompletion* waiter) {
    Slot* slot = Resolve(handle);
    if (slot == nullptr) {
        // Thrown from await_suspend, this surfaces in the awaiting coroutine, with _registered
        // still false so nothing needs removing.
        throw std::logic_error("TweenManager::AddWaiter(): the tween is not running");
    }
    slot->Waiters.push_back(waiter);
}

// Does nothing when the waiter isn't listed in any slot.
void TweenManager::RemoveWaiter(TweenCompletion* waiter) {
    for (Slot& slot : _slots) {
        std::erase(slot.Waiters, waiter);
    }
}

}  // namespace tessera::engine
