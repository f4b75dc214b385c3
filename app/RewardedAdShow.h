#pragma once
// The energy screen's watch-a-video offer over the game's advertising: a rewarded ad shown
// straight away, apart from the ads after puzzles (their points and their alternation stay as
// they are). The menus cannot name the advertising service's start-up, so the game host binds this.
#include "engine/runtime/Task.h"
#include "menus/energy/IRewardedAdShow.h"
#include "services/ads/AdService.h"

namespace tessera::app {

class RewardedAdShow final : public menus::IRewardedAdShow {
public:
    // The service lives in the container for the whole run.
    explicit RewardedAdShow(services::AdService& ads) : _ads(ads) {}

    engine::Task<bool> ShowRewardedAd() override;

private:
    services::AdService& _ads;
};

}  // namespace tessera::app
