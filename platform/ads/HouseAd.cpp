/*
 * Walks one ad object through its states, from New to Loading and then Loaded or Failed, and from
 * Loaded through Showing to Closed. Load and Show return at once; their outcome arrives as an
 * event from a later frame, through coroutines and callbacks that hold only a weak pointer while
 * they wait. No state leads back, so another showing takes a new object.
 */
#include "platform/ads/HouseAd.h"

#include "engine/runtime/Scheduler.h"

namespace tessera::platform {

namespace {
// The lock comes after the wait, so the ad can still die during it; held then keeps it alive until
// raise returns, even if a listener lets go of it.
engine::Task<> NextFrameThen(std::weak_ptr<HouseAd> ad, std::function<void(HouseAd&)> raise) {
    co_await engine::NextFrame();
    if (std::shared_ptr<HouseAd> held = ad.lock()) {
        raise(*held);
    }
}
}  // namespace

HouseAd::HouseAd(HouseAdsPlatform& platform, AdFormat format, std::string adUnitId)
    : _platform(platform), _format(format), _adUnitId(std::move(adUnitId)) {}

void HouseAd::RaiseNextFrame(std::weak_ptr<HouseAd> ad, std::function<void(HouseAd&)> raise) {
    NextFrameThen(std::move(ad), std::move(raise)).Detach();
}

void HouseAd::Load(const AdRequest& /*request*/) {
    // House ads have no targeting: every request is the default one.
    if (_state != State::New) {
        RaiseNextFrame(weak_from_this(), [](HouseAd& ad) {
            ad.EventFailedToLoad.Invoke(AdError{AdErrorCode::InvalidRequest, "An ad object loads only once"});
        });
        return;
    }
    _state = State::Loading;
    LoadAsync(weak_from_this()).Detach();
}

engine::Task<> HouseAd::LoadAsync(std::weak_ptr<HouseAd> ad) {
    std::shared_ptr<HouseAd> self = ad.lock();
    if (!self) {
        co_return;
    }
    // Copied out because self is released before the waits. The platform is only referenced, so it
    // must outlive the load.
    HouseAdsPlatform& platform = self->_platform;
    const AdFormat format = self->_format;
    std::string unit = self->_adUnitId;
    self.reset();  // nobody waits for an ad that was dropped while it loaded
    // Never in the frame of the Load call, even when everything is at hand already.
    co_await engine::NextFrame();
    HouseAdsPlatform::LoadResult result = co_await platform.LoadAsync(format, std::move(unit));
    self = ad.lock();
    if (!self) {
        co_return;
    }
    if (result.Ad) {
        self->_content = std::move(result.Ad);
        // The state changes before the event, so a listener may call Show straight away.
        self->_state = State::Loaded;
        self->EventLoaded.Invoke();
    } else {
        self->_state = State::Failed;
        self->EventFailedToLoad.Invoke(result.Error);
    }
}

void HouseAd::Show() {
    if (_state != State::Loaded) {
        RaiseFailedToShow(AdErrorCode::NotReady, "The ad has not loaded");
        return;
    }
    IHouseAdPresenter& presenter = _platform.Presenter();
    if (presenter.IsPresenting()) {
        RaiseFailedToShow(AdErrorCode::AlreadyShowing, "Another ad is on screen");
        return;
    }
    // Set before Present, so IsLoaded is already false and a second Show ends in NotReady.
    _state = State::Showing;
    presenter.Present(*_content, [ad = weak_from_this()] {
        RaiseNextFrame(ad, [](HouseAd& self) {
            self._state = State::Closed;
            self.EventClosed.Invoke();
        });
    });
}

void HouseAd::RaiseFailedToShow(AdErrorCode code, std::string message) {
    RaiseNextFrame(weak_from_this(), [error = AdError{code, std::move(message)}](HouseAd& ad) {
        ad.EventFailedToShow.Invoke(error);
    });
}

}  // namespace tessera::platform
