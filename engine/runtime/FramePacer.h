#pragma once
// Decides when the next frame begins. Where presenting waits for the display (vsync), frames come
// at its rate; otherwise they are capped ("FrameRateCap", 60 a second by default). And a game at
// rest draws nothing: every system that moves something reports how soon it needs the next frame
// (a running tween at once, a timed wait when it is due, playing music a few times a second), and
// while none does, the loop sleeps until an input event arrives. One more frame always follows
// the last one anything asked for, so whatever changed during it (an upload that finished, a tween
// that ended) is drawn before the game rests.
#include <chrono>
#include <functional>
#include <limits>
#include <vector>

#include "engine/runtime/Event.h"

namespace tessera::engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // What a demand source answers: the seconds of real time until it needs a frame.
    static constexpr double Now = 0.0;
    static constexpr double Never = std::numeric_limits<double>::infinity();
    static constexpr double DefaultFrameRateCap = 60.0;

    // How the frame before the next one ended.
    enum class Wait {
        None,  // the next frame starts at once
        Cap,   // slept out the rest of the capped frame time
        Idle,  // waited for input or for the soonest demand
    };

    // Keeps frames coming while it lives (an animation of a component's own, a test).
    class Hold {
    public:
        Hold() = default;
        explicit Hold(FramePacer* pacer);
        ~Hold();
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        FramePacer* _pacer = nullptr;
    };

    FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Asked after every frame, on the main thread.
    Subscription AddDemand(std::function<double()> secondsUntilNeeded);
    void RemoveDemand(Subscription subscription);
    [[nodiscard]] Hold KeepFramesComing() { return Hold(this); }
    // The next frame without waiting: something changed that no demand source knows of. Requests
    // hold until the next frame begins.
    void RequestFrame() { _frameRequested = true; }
    // A frame no later than this many seconds from now (a per-frame rule that is due then, such as
    // a save a second after a move); asked again each frame while it still holds.
    void RequestFrameWithin(double seconds);

    // The soonest any source needs a frame (Now while a hold lives or a frame was requested).
    double SecondsUntilNeeded() const;

    // At most this many frames a second while presenting does not wait for the display; 0 or
    // less: no cap.
    void SetFrameRateCap(double framesPerSecond) { _frameRateCap = framesPerSecond; }
    double FrameRateCap() const { return _frameRateCap; }
    void SetPresentWaitsForDisplay(bool waits) { _presentWaits = waits; }
    bool PresentWaitsForDisplay() const { return _presentWaits; }

    // How the loop rests: returns when an input event is queued or after the timeout (Never: no
    // timeout). The window puts its own in; without one the loop sleeps out the timeout.
    std::function<void(double seconds)> EventWaiter;
    // Sleeps out the rest of a capped frame; replaceable so that tests need no clock.
    std::function<void(double seconds)> Sleeper;

    // Called by the main loop as a frame begins: the requests of the frame before are answered.
    void BeginFrame() {
        _frameRequested = false;
        _requestedWithin = Never;
    }
    // Called by the main loop between two frames; the last one began at frameStart. With
    // allowIdle false (runs of a set number of frames) only the cap applies.
    Wait WaitForNextFrame(Clock::time_point frameStart, bool allowIdle);
    // Seconds asked of the waiter or the sleeper by the last WaitForNextFrame.
    double LastWaitSeconds() const { return _lastWaitSeconds; }

private:
    struct Demand {
        Subscription Id;
        std::function<double()> SecondsUntilNeeded;
    };

    double SecondsLeftOfFrame(Clock::time_point frameStart) const;

    std::vector<Demand> _demands;
    Subscription _lastId = 0;
    int _holds = 0;
    bool _frameRequested = false;
    double _requestedWithin = Never;
    bool _activeLastFrame = true;
    double _frameRateCap = DefaultFrameRateCap;
    bool _presentWaits = false;
    double _lastWaitSeconds = 0.0;
};

}  // namespace tessera::engine
