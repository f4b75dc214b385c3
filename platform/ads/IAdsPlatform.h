#pragma once
// The ads platform the advertising service stands on: started once, then asked for interstitial
// and rewarded ad objects by ad unit id. A phone build puts a vendor's SDK behind this; the
// desktop build shows the game's own house ads.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/IPlatformAd.h"

namespace tessera::platform {

struct AdsInitializationStatus {
    bool Ready = false;
    std::string Description;
};

class IAdsPlatform {
public:
    virtual ~IAdsPlatform() = default;

    // Starts the platform; onComplete runs once on the main thread when it has started (or given
    // up: the status says which).
    virtual void Initialize(std::function<void(const AdsInitializationStatus&)> onComplete) = 0;
    // A new ad object for the unit. The platform must outlive it. Shared, because a notice keeps
    // its ad alive while it runs: a listener may drop the ad from inside its own notice.
    virtual std::shared_ptr<IPlatformAd> CreateAd(AdFormat format, const std::string& adUnitId) = 0;
};

}  // namespace tessera::platform
