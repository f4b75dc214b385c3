#pragma once
// An ads platform the tests drive by hand: it starts when told, counts every ad object and load,
// and lets the test say how each load ends and when a shown ad closes. Notices are raised from
// the calls of the test (the real platforms raise them in a later frame, which the controllers
// must not depend on either way). In offline mode every load fails in the next frame, as the
// desktop platform's do without a network.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Task.h"
#include "platform/ads/IAdsPlatform.h"

namespace tessera::services::testing {

class FakeAd final : public platform::IPlatformAd, public std::enable_shared_from_this<FakeAd> {
public:
    FakeAd(platform::AdFormat format, std::string unit, bool offline)
        : _format(format), _unit(std::move(unit)), _offline(offline) {}

    platform::AdFormat Format() const override { return _format; }
    const std::string& AdUnitId() const override { return _unit; }
    void Load(const platform::AdRequest&) override {
        ++Loads;
        if (_offline) {
            FailNextFrame(weak_from_this()).Detach();
        }
    }
    bool IsLoaded() const override { return _loaded && !_shown; }
    void Show() override {
        ++Shows;
        _shown = true;
        if (RefuseShow) {
            EventFailedToShow.Invoke(
                platform::AdError{platform::AdErrorCode::AlreadyShowing, "Another ad is on screen"});
        }
    }

    void FinishLoad() {
        _loaded = true;
        EventLoaded.Invoke();
    }
    void FailLoad() { EventFailedToLoad.Invoke(platform::AdError{platform::AdErrorCode::NoFill, "No fill"}); }
    void Close() { EventClosed.Invoke(); }

    int Loads = 0;
    int Shows = 0;
    bool RefuseShow = false;

private:
    static engine::Task<> FailNextFrame(std::weak_ptr<FakeAd> ad) {
        co_await engine::NextFrame();
        if (auto held = ad.lock()) {
            held->FailLoad();
        }
    }

    platform::AdFormat _format;
    std::string _unit;
    bool _offline;
    bool _loaded = false;
    bool _shown = false;
};

class FakeAdsPlatform final : public platform::IAdsPlatform {
public:
    void Initialize(std::function<void(const platform::AdsInitializationStatus&)> onComplete) override {
        _onStarted = std::move(onComplete);
    }
    std::shared_ptr<platform::IPlatformAd> CreateAd(platform::AdFormat format,
                                                    const std::string& adUnitId) override {
        auto ad = std::make_shared<FakeAd>(format, adUnitId, Offline);
        Ads.push_back(ad);
        return ad;
    }

    // The platform reports that it has started.
    void Start() {
        if (_onStarted) {
            _onStarted(platform::AdsInitializationStatus{true, "fake"});
        }
    }
    // The newest ad object of a format.
    FakeAd& Latest(platform::AdFormat format) const {
        for (auto it = Ads.rbegin(); it != Ads.rend(); ++it) {
            if ((*it)->Format() == format) {
                return **it;
            }
        }
        throw std::logic_error("no ad of that format was made");
    }
    int LoadsOf(platform::AdFormat format) const {
        int loads = 0;
        for (const auto& ad : Ads) {
            loads += ad->Format() == format ? ad->Loads : 0;
        }
        return loads;
    }

    bool Offline = false;
    std::vector<std::shared_ptr<FakeAd>> Ads;

private:
    std::function<void(const platform::AdsInitializationStatus&)> _onStarted;
};

}  // namespace tessera::services::testing
