#pragma once
// What the interstitial and rewarded controllers share: one platform ad object at a time for the
// controller's ad unit, loaded as soon as it is made and replaced after every close, failed load
// and failed show.
//
// A failed load is tried again after a pause that starts at about a second and doubles up to a
// minute, and starts over after a load that succeeds: offline, an immediate retry would be a tight
// loop of requests and errors. The requests never stop.
//
// TryShow waits for the ad it showed to close (the board goes on only after the ad is gone), on a
// completion of its own that the closed notice completes. An ad that does not close within the
// time-out counts as shown, so the game never hangs on a platform that forgot to say so; a show
// the platform refuses is logged and counts as no ad shown.
#include <memory>
#include <optional>
#include <string>

#include "content/RetryPause.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/TaskCompletionSource.h"
#include "platform/ads/IAdsPlatform.h"
#include "services/ads/IAdController.h"

namespace tessera::services {

class PlatformAdController : public IAdController {
public:
    static constexpr double FirstRetryPauseSeconds = 1.0;
    static constexpr double LongestRetryPauseSeconds = 60.0;

    // Stores the unit and starts loading its first ad. The platform outlives the controller.
    PlatformAdController(platform::IAdsPlatform& platform, platform::AdFormat format, std::string adId,
                         double showTimeoutSeconds);
    ~PlatformAdController() override;
    PlatformAdController(const PlatformAdController&) = delete;
    PlatformAdController& operator=(const PlatformAdController&) = delete;

    engine::Task<bool> TryShow(engine::CancellationToken cancellationToken) override;

    const std::string& AdId() const { return _adId; }
    // The current ad object; there is always one after the constructor.
    const std::shared_ptr<platform::IPlatformAd>& Ad() const { return _ad; }
    // The current ad object's load: complete when it loaded, failed with "Failed to load ad", or
    // cancelled by the next Load.
    engine::Task<> LoadingTask() const { return _loadingCompletionSource->GetTask(); }
    // The pause the next failed load waits before trying again.
    double NextRetryPause() const { return _retryPause.Peek(); }

private:
    void Load();
    void DetachCurrentAd();
    void OnLoaded();
    void OnFailedToLoad(const platform::AdError& error);
    void OnClosed();
    void OnFailedToShow(const platform::AdError& error);
    engine::Task<> LoadAfter(double seconds, engine::CancellationToken alive);
    engine::Task<bool> WaitForClose(engine::Task<bool> closed);
    std::string Describe() const;

    platform::IAdsPlatform& _platform;
    platform::AdFormat _format;
    std::string _adId;
    double _showTimeoutSeconds;

    std::shared_ptr<platform::IPlatformAd> _ad;
    engine::Subscription _loadedSubscription = 0;
    engine::Subscription _failedToLoadSubscription = 0;
    engine::Subscription _closedSubscription = 0;
    engine::Subscription _failedToShowSubscription = 0;
    std::optional<engine::TaskCompletionSource<>> _loadingCompletionSource;
    // The show under way, completed by the closed notice (true) or a failed show (false).
    std::optional<engine::TaskCompletionSource<bool>> _showCompletionSource;

    content::RetryPause _retryPause{FirstRetryPauseSeconds, LongestRetryPauseSeconds};
    bool _failureReported = false;  // in the current run of failed loads
    // Cancelled when the controller goes, so that a pending retry does not outlive it.
    engine::CancellationTokenSource _alive;
};

}  // namespace tessera::services
