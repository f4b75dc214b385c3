/*
 * Collects points for finished puzzles and spends them on ads. The constructor starts a task that
 * waits for the platform and then creates the two controllers; until then the show methods find
 * null and return without an ad. TryShowRewardVideo picks the ad kind, finds its entry, adds the
 * points and, at the threshold, awaits the controller for that entry's block type. Only a shown ad
 * lowers the points and switches the kind for the next puzzle.
 */
#include "services/ads/AdService.h"

#include <cmath>
#include <limits>

#include "core/async/TaskExtensions.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Settings.h"

namespace tessera::services {

namespace {
constexpr double DefaultShowTimeoutSeconds = 60.0;
}  // namespace

double AdService::ShowTimeoutFromSettings() {
    const auto text = engine::Settings::Get("AdShowTimeoutSeconds");
    if (!text) {
        return DefaultShowTimeoutSeconds;
    }
    try {
        std::size_t used = 0;
        const double seconds = std::stod(*text, &used);
        // stod stops at the first character it cannot use, so "60s" is caught by the length check;
        // it also accepts "inf" and "nan", which isfinite turns away.
        if (used == text->size() && std::isfinite(seconds) && seconds > 0.0) {
            return seconds;
        }
    } catch (const std::exception&) {
    }
    engine::Log::Error("The setting AdShowTimeoutSeconds is not a positive number of seconds: " + *text +
                       "; 60 is used");
    return DefaultShowTimeoutSeconds;
}

AdService::AdService(AdServiceConfig config, platform::IAdsPlatform& platform, double showTimeoutSeconds)
    : _config(std::move(config)), _platform(platform), _showTimeoutSeconds(showTimeoutSeconds) {
    _starting = StartUpAsync(_alive.Token());
    _starting.Detach();
}

AdService::~AdService() {
    // A start-up still waiting sees this after its next frame and throws before it touches a
    // member.
    _alive.Cancel();
}

engine::Task<> AdService::StartUpAsync(engine::CancellationToken alive) {
    // The flag outlives the service: a platform may answer after the service is gone.
    auto started = std::make_shared<bool>(false);
    // The status is not looked at: a platform that gave up still hands out ad objects, whose loads
    // then fail and are retried.
    _platform.Initialize([started](const platform::AdsInitializationStatus&) { *started = true; });
    // Polled once a frame with no time limit: if the platform never answers, the controllers stay
    // null.
    while (!*started) {
        co_await engine::NextFrame();
        alive.ThrowIfCancellationRequested();
    }
    _interstitialController =
        std::make_unique<InterstitialAdController>(_platform, _config.InterstitialAdId, _showTimeoutSeconds);
    _rewardedAdController =
        std::make_unique<RewardedAdController>(_platform, _config.RewardAdId, _showTimeoutSeconds);
}

float AdService::PointsOf(puzzle::Difficult difficulty) {
    switch (difficulty) {
        case puzzle::Difficult::Easy:
            return 1.0f;
        case puzzle::Difficult::Medium:
            return 1.7f;
        case puzzle::Difficult::Hard:
            return 2.0f;
    }
    throw engine::ArgumentOutOfRangeError(
        "puzzleModelDifficult", engine::EnumDescription<puzzle::Difficult>::NameOrNumber(difficulty));
}

bool AdService::ShowAdRecently() const {
    // denorm_min is the smallest positive float, so only zero passes: two Hard puzzles against a
    // threshold of 4 leave 0, while Medium, Medium and Easy leave about 0.4.
    return std::fabs(_tryShowCount) < std::numeric_limits<float>::denorm_min();
}

AdType AdService::CurrentAdType() const {
    if (!_remoteConfigService) {
        throw engine::MissingObjectError(
            "AdService: no RemoteConfigService is registered to name the ad kind");
    }
    return _secondaryAdType ? _remoteConfigService->SecondaryAdType() : _remoteConfigService->AdType();
}

IAdController* AdService::ControllerFor(AdBlockType blockType) const {
    switch (blockType) {
        case AdBlockType::Interstitial:
            return _interstitialController.get();
        case AdBlockType::Rewarded:
            return _rewardedAdController.get();
    }
    throw engine::ArgumentOutOfRangeError("AdBlockType",
                                          engine::EnumDescription<AdBlockType>::NameOrNumber(blockType));
}

engine::Task<> AdService::TryShowRewardVideo(puzzle::Difficult puzzleModelDifficult,
                                             engine::CancellationToken cancellationToken) {
    // The kind and its entry are resolved before the points are added, so a missing entry throws
    // with the count unchanged.
    const AdType adType = CurrentAdType();
    const AdTypeConfig* entry = _config.Find(adType);
    if (entry == nullptr) {
        throw engine::KeyNotFoundError("AdService: the ad configuration has no entry for " +
                                       engine::EnumDescription<AdType>::NameOrNumber(adType));
    }
    _tryShowCount += PointsOf(puzzleModelDifficult);
    if (_tryShowCount < static_cast<float>(entry->NeedPointToShow)) {
        co_return;
    }
    IAdController* controller = ControllerFor(entry->AdBlockType);
    if (controller == nullptr) {
        // The platform has not started yet: like no ad being ready, the points stay.
        co_return;
    }
    const int needed = entry->NeedPointToShow;
    const bool shown =
        co_await core::TaskExtensions::UpdateAwait(controller->TryShow(cancellationToken), cancellationToken);
    // When no ad was shown, the points and the kind stay as they are, so the next finished puzzle
    // can try again.
    if (shown) {
        _secondaryAdType = !_secondaryAdType;
        // Subtracted rather than reset, so the surplus carries over, along with points added while
        // the ad was up: three Medium puzzles make about 5.1, and a threshold of 4 leaves 1.1.
        _tryShowCount -= static_cast<float>(needed);
    }
}

engine::Task<bool> AdService::ShowRewardedAd(engine::CancellationToken cancellationToken) {
    if (!_rewardedAdController) {
        co_return false;
    }
    co_return co_await core::TaskExtensions::UpdateAwait(_rewardedAdController->TryShow(cancellationToken),
                                                         cancellationToken);
}

}  // namespace tessera::services
