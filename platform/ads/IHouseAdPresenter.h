#pragma once
// What shows a house ad on screen: the house ads platform hands it the ad and hears back when the
// player has closed it. The overlay of the game's interface is one; tests use a recorder.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdFormat.h"
#include "platform/ads/HouseAdPicture.h"
#include "platform/ads/LocalizedString.h"

namespace tessera::platform {

struct HouseAdContent {
    AdFormat Format = AdFormat::Interstitial;
    std::string CreativeId;
    LocalizedString Title;
    LocalizedString Text;
    std::string Link;  // empty: nothing to open
    float CloseAfterSeconds = 5.0f;
    std::shared_ptr<const HouseAdPicture> Picture;
};

class IHouseAdPresenter {
public:
    virtual ~IHouseAdPresenter() = default;

    virtual bool IsPresenting() const = 0;
    // Puts the ad above everything; onClosed runs on the main thread once the player closed it.
    virtual void Present(const HouseAdContent& ad, std::function<void()> onClosed) = 0;
};

}  // namespace tessera::platform
