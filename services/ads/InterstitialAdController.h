#pragma once
// Shows interstitial ads of one ad unit.
#include "services/ads/PlatformAdController.h"

namespace tessera::services {

class InterstitialAdController final : public PlatformAdController {
public:
    InterstitialAdController(platform::IAdsPlatform& platform, std::string adId, double showTimeoutSeconds)
        : PlatformAdController(platform, platform::AdFormat::Interstitial, std::move(adId),
                               showTimeoutSeconds) {}
};

}  // namespace tessera::services
