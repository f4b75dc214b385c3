#pragma once
// One house ad object: loads its unit's next creative through the platform and shows it through
// the presenter, once. Every notice is raised in a later frame than the call that caused it and
// holds the ad alive while its listeners run; an ad that nobody holds any more raises nothing.
#include <memory>
#include <optional>

#include "platform/ads/HouseAdsPlatform.h"
#include "platform/ads/IPlatformAd.h"

namespace tessera::platform {

class HouseAd final : public IPlatformAd, public std::enable_shared_from_this<HouseAd> {
public:
    HouseAd(HouseAdsPlatform& platform, AdFormat format, std::string adUnitId);

    AdFormat Format() const override { return _format; }
    const std::string& AdUnitId() const override { return _adUnitId; }
    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return _state == State::Loaded; }
    void Show() override;

    // The creative that was loaded, if one was.
    const std::optional<HouseAdContent>& Content() const { return _content; }

private:
    enum class State { New, Loading, Loaded, Failed, Showing, Closed };

    static engine::Task<> LoadAsync(std::weak_ptr<HouseAd> ad);
    // Runs raise on the ad in the next frame, if anybody still holds it then.
    static void RaiseNextFrame(std::weak_ptr<HouseAd> ad, std::function<void(HouseAd&)> raise);
    void RaiseFailedToShow(AdErrorCode code, std::string message);

    HouseAdsPlatform& _platform;
    AdFormat _format;
    std::string _adUnitId;
    State _state = State::New;
    std::optional<HouseAdContent> _content;
};

}  // namespace tessera::platform
