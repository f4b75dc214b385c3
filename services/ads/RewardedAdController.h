#pragma once
// Shows rewarded ads of one ad unit.
#include "services/ads/PlatformAdController.h"

namespace tessera::services {

class RewardedAdController final : public PlatformAdController {
public:
    RewardedAdController(platform::IAdsPlatform& platform, std::string adId, double showTimeoutSeconds)
        : PlatformAdController(platform, platform::AdFormat::Rewarded, std::move(adId), showTimeoutSeconds) {}
};

}  // namespace tessera::services
