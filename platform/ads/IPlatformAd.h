#pragma once
// One full-screen ad object of the ads platform, made for one ad unit: load it once, show it once.
// Its notices are raised on the main thread, later than the call that caused them, in this order:
// loaded or failed to load after Load; closed (or failed to show) after Show.
#include <string>

#include "engine/runtime/Event.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/AdRequest.h"

namespace tessera::platform {

class IPlatformAd {
public:
    virtual ~IPlatformAd() = default;

    virtual AdFormat Format() const = 0;
    virtual const std::string& AdUnitId() const = 0;

    // Starts loading; a second load of the same object fails to load.
    virtual void Load(const AdRequest& request) = 0;
    // Loaded and not shown yet.
    virtual bool IsLoaded() const = 0;
    // Puts the ad on screen; EventClosed follows when the player closes it.
    virtual void Show() = 0;

    engine::Event<> EventLoaded;
    engine::Event<const AdError&> EventFailedToLoad;
    engine::Event<> EventClosed;
    engine::Event<const AdError&> EventFailedToShow;
};

}  // namespace tessera::platform
