#pragma once
// Ads after finished puzzles. Every finished puzzle adds points by its difficulty; once they reach
// the threshold of the current ad kind, an ad of that kind's block type is shown and its threshold
// is taken off the points. The current kind is the remote configuration's "AdType", and after
// every ad that was shown it switches between that and "SecondaryAdType".
//
// The service starts the ads platform when it is made; the two controllers exist from the moment
// the platform says it has started. Before that, points are still added and nothing is shown.
#include <memory>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "platform/ads/IAdsPlatform.h"
#include "puzzle/types/Difficult.h"
#include "services/ads/AdServiceConfig.h"
#include "services/ads/IAdController.h"
#include "services/ads/InterstitialAdController.h"
#include "services/ads/RemoteConfigService.h"
#include "services/ads/RewardedAdController.h"

namespace tessera::services {

class AdService {
    TESSERA_INJECT_MEMBERS(AdService, void, _remoteConfigService)

public:
    // How long a shown ad may stay up before the game goes on without its close: the build's
    // setting "AdShowTimeoutSeconds", else 60.
    static double ShowTimeoutFromSettings();

    // Keeps the configuration and starts the platform without waiting. The platform outlives the
    // service.
    AdService(AdServiceConfig config, platform::IAdsPlatform& platform,
              double showTimeoutSeconds = ShowTimeoutFromSettings());
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The points of one finished puzzle, and an ad when they are enough. A kind the configuration
    // has no entry for is a KeyNotFoundError; a difficulty outside the three an
    // ArgumentOutOfRangeError naming "puzzleModelDifficult".
    engine::Task<> TryShowRewardVideo(puzzle::Difficult puzzleModelDifficult,
                                      engine::CancellationToken cancellationToken = {});

    // A rewarded ad on the player's request (the energy screen's offer): shown when one is ready,
    // without taking or changing the points or the key alternation. True when it was shown.
    engine::Task<bool> ShowRewardedAd(engine::CancellationToken cancellationToken = {});

    // No points collected since launch, or the last ad used them up exactly.
    bool ShowAdRecently() const;

    static float PointsOf(puzzle::Difficult difficulty);

    float TryShowCount() const { return _tryShowCount; }
    bool UsesSecondaryAdType() const { return _secondaryAdType; }
    const AdServiceConfig& Config() const { return _config; }
    // Null until the platform has started.
    InterstitialAdController* Interstitial() const { return _interstitialController.get(); }
    RewardedAdController* Rewarded() const { return _rewardedAdController.get(); }
    // The platform's start and the controllers' creation.
    const engine::Task<>& Starting() const { return _starting; }

private:
    engine::Task<> StartUpAsync(engine::CancellationToken alive);
    AdType CurrentAdType() const;
    IAdController* ControllerFor(AdBlockType blockType) const;

    AdServiceConfig _config;
    platform::IAdsPlatform& _platform;
    double _showTimeoutSeconds;
    core::Inject<RemoteConfigService> _remoteConfigService;
    std::unique_ptr<InterstitialAdController> _interstitialController;
    std::unique_ptr<RewardedAdController> _rewardedAdController;
    float _tryShowCount = 0.0f;
    bool _secondaryAdType = false;
    engine::Task<> _starting;
    engine::CancellationTokenSource _alive;
};

}  // namespace tessera::services
