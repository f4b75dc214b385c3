/*
 * Folds holds, requested frames and demand callbacks into one number of seconds until a frame is
 * needed, where zero means at once and infinity means no need. WaitForNextFrame weighs that number
 * against what is left of the capped frame time, then returns at once, sleeps or waits for an
 * event. It also remembers whether this call found activity, which the next call reads.
 */
#include "engine/runtime/FramePacer.h"

#include <algorithm>
#include <thread>

namespace tessera::engine {

FramePacer::Hold::Hold(FramePacer* pacer) : _pacer(pacer) {
    if (_pacer != nullptr) {
        ++_pacer->_holds;
    }
}

FramePacer::Hold::~Hold() {
    if (_pacer != nullptr) {
        --_pacer->_holds;
    }
}

FramePacer::Hold::Hold(Hold&& other) noexcept : _pacer(other._pacer) {
    other._pacer = nullptr;
}

FramePacer::Hold& FramePacer::Hold::operator=(Hold&& other) noexcept {
    // A self-move without this check would lower the count and then null the pointer, losing the
    // hold.
    if (this != &other) {
        if (_pacer != nullptr) {
            --_pacer->_holds;
        }
        _pacer = other._pacer;
        other._pacer = nullptr;
    }
    return *this;
}

FramePacer::FramePacer()
    : Sleeper([](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

Subscription FramePacer::AddDemand(std::function<double()> secondsUntilNeeded) {
    _demands.push_back({++_lastId, std::move(secondsUntilNeeded)});
    return _lastId;
}

void FramePacer::RemoveDemand(Subscription subscription) {
    std::erase_if(_demands, [subscription](const Demand& demand) { return demand.Id == subscription; });
}

void FramePacer::RequestFrameWithin(double seconds) {
    // Negative times count as now, and the smallest request wins: 2.0 followed by 0.5 leaves 0.5.
    _requestedWithin = std::min(_requestedWithin, std::max(Now, seconds));
}

double FramePacer::SecondsUntilNeeded() const {
    if (_holds > 0 || _frameRequested) {
        return Now;
    }
    double soonest = _requestedWithin;
    for (const Demand& demand : _demands) {
        soonest = std::min(soonest, std::max(Now, demand.SecondsUntilNeeded()));
        // Nothing is sooner than Now, so the remaining sources need not be asked.
        if (soonest <= Now) {
            break;
        }
    }
    return soonest;
}

double FramePacer::SecondsLeftOfFrame(Clock::time_point frameStart) const {
    if (_presentWaits || _frameRateCap <= 0.0) {
        return 0.0;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - frameStart).count();
    // At a cap of 50, 0.015 s elapsed leaves 0.005 s; 0.030 s gives -0.010, which callers take as
    // no time left.
    return 1.0 / _frameRateCap - elapsed;
}

FramePacer::Wait FramePacer::WaitForNextFrame(Clock::time_point frameStart, bool allowIdle) {
    const double needed = SecondsUntilNeeded();
    const bool activeNow = needed <= Now;
    // The frame after the last active one is drawn too: what changed during that frame, after it
    // was drawn, must reach the screen before the game rests.
    const bool mayIdle = allowIdle && EventWaiter && !activeNow && !_activeLastFrame;
    // Stored after mayIdle has read the old value, or the extra frame would be lost.
    _activeLastFrame = activeNow;
    _lastWaitSeconds = 0.0;
    if (!mayIdle) {
        const double left = SecondsLeftOfFrame(frameStart);
        if (left <= 0.0) {
            return Wait::None;
        }
        _lastWaitSeconds = left;
        Sleeper(left);
        return Wait::Cap;
    }
    // A need in 0.002 s with 0.010 s of the frame left waits 0.010 s; with no need at all the
    // waiter gets infinity.
    _lastWaitSeconds = std::max(needed, SecondsLeftOfFrame(frameStart));
    EventWaiter(_lastWaitSeconds);
    // An event that came early still waits out the capped frame time.
    if (const double left = SecondsLeftOfFrame(frameStart); left > 0.0) {
        Sleeper(left);
    }
    return Wait::Idle;
}

}  // namespace tessera::engine
