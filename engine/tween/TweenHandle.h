#pragma once
// A reference to one tween, safe to keep after the tween ended. It names the tween's storage slot
// and the slot's generation: the slot is recycled for later tweens, but its generation changes,
// so an old handle never reaches the newer tween. An empty handle refers to nothing.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace tessera::engine {

class TweenManager;

struct TweenHandle {
    std::uint32_t Manager = 0;  // serial of the manager that made it; 0 for the empty handle
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsValid() const { return Manager != 0; }
    // True while the tween runs (not yet completed or killed).
    bool IsActive() const;
    // Stops the tween. complete = false leaves the value where it is and skips the completion
    // callback; complete = true jumps to the end value and runs the callback. False when the
    // tween had already ended.
    bool Kill(bool complete = false) const;

    // Settings for a running tween; each returns the handle so they chain after Tweens::To.
    // On an ended tween they do nothing.
    TweenHandle SetEase(Ease ease) const;
    // Groups tweens by the object they move, so Tweens::KillTarget stops all tweens of a piece.
    TweenHandle SetTarget(const void* target) const;
    TweenHandle OnComplete(std::function<void()> callback) const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    TweenManager* Owner() const;
};

}  // namespace tessera::engine
