#pragma once
// What the energy screen's watch-a-video button asks for: one rewarded ad put on screen straight
// away, apart from the ads shown after puzzles (it neither counts toward them nor changes which ad
// comes next). The game binds the advertising service's direct show under this; without one the
// button is not offered.
#include "engine/runtime/Task.h"

namespace tessera::menus {

class IRewardedAdShow {
public:
    virtual ~IRewardedAdShow() = default;

    // Completes on the main thread once the ad is over: true when one was shown (the player earned
    // the reward), false when none could be (not loaded, offline, a platform failure).
    virtual engine::Task<bool> ShowRewardedAd() = 0;
};

}  // namespace tessera::menus
