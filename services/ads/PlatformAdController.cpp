/*
 * Keeps one platform ad at a time for a unit and turns its notices into results that callers can
 * await. Load creates the ad, subscribes the handlers and starts the request; a close or a refused
 * show leads straight back to Load, a failed load gets there through LoadAfter. TryShow and the
 * notices meet in _showCompletionSource: TryShow makes it, OnClosed or OnFailedToShow completes
 * it, and WaitForClose checks its task frame by frame.
 */
#include "services/ads/PlatformAdController.h"

#include <cmath>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"

namespace tessera::services {

PlatformAdController::PlatformAdController(platform::IAdsPlatform& platform, platform::AdFormat format,
                                           std::string adId, double showTimeoutSeconds)
    : _platform(platform), _format(format), _adId(std::move(adId)), _showTimeoutSeconds(showTimeoutSeconds) {
    Load();
}

PlatformAdController::~PlatformAdController() {
    _alive.Cancel();
    DetachCurrentAd();
}

std::string PlatformAdController::Describe() const {
    return "The " + engine::EnumDescription<platform::AdFormat>::NameOrNumber(_format) + " ad of unit \"" +
           _adId + "\"";
}

void PlatformAdController::DetachCurrentAd() {
    if (!_ad) {
        return;
    }
    // Releases whoever still awaits this load, before Load replaces the source. A load that has
    // already finished keeps its result.
    _loadingCompletionSource->TrySetCanceled();
    // The handlers hold a bare this, and Ad() shares the ad object, which may therefore outlive
    // the controller; they must come off first.
    _ad->EventLoaded.Remove(_loadedSubscription);
    _ad->EventFailedToLoad.Remove(_failedToLoadSubscription);
    _ad->EventClosed.Remove(_closedSubscription);
    _ad->EventFailedToShow.Remove(_failedToShowSubscription);
}

void PlatformAdController::Load() {
    DetachCurrentAd();
    _ad = _platform.CreateAd(_format, _adId);
    _loadingCompletionSource.emplace();
    // Handlers and completion source are in place before the request starts, so a notice raised
    // inside Load finds both.
    _loadedSubscription = _ad->EventLoaded.Add([this] { OnLoaded(); });
    _failedToLoadSubscription =
        _ad->EventFailedToLoad.Add([this](const platform::AdError& error) { OnFailedToLoad(error); });
    _closedSubscription = _ad->EventClosed.Add([this] { OnClosed(); });
    _failedToShowSubscription =
        _ad->EventFailedToShow.Add([this](const platform::AdError& error) { OnFailedToShow(error); });
    _ad->Load(platform::AdRequest{});
}

void PlatformAdController::OnLoaded() {
    _retryPause.Reset();
    _failureReported = false;
    _loadingCompletionSource->TrySetResult();
}

void PlatformAdController::OnFailedToLoad(const platform::AdError& error) {
    _loadingCompletionSource->TrySetException(std::make_exception_ptr(engine::Error("Failed to load ad")));
    const double pause = _retryPause.Next();
    // Once per run of failures: offline, every retry would say the same.
    if (!_failureReported) {
        _failureReported = true;
        engine::Log::Warning(Describe() + " failed to load (" + error.Message +
                             "); trying again with a growing pause");
    }
    LoadAfter(pause, _alive.Token()).Detach();
}

// The token is taken by value so that it lives in the coroutine's own frame: after the wait the
// controller may be gone, and reading _alive then would touch freed memory.
engine::Task<> PlatformAdController::LoadAfter(double seconds, engine::CancellationToken alive) {
    co_await engine::WaitSeconds{seconds};
    // A controller that went meanwhile is not touched; cancellation ends the wait quietly.
    alive.ThrowIfCancellationRequested();
    Load();
}

void PlatformAdController::OnClosed() {
    if (_showCompletionSource) {
        _showCompletionSource->TrySetResult(true);
    }
    // The next ad loads while the game goes on.
    Load();
}

void PlatformAdController::OnFailedToShow(const platform::AdError& error) {
    engine::Log::Error(Describe() + " could not be shown: " + error.Message);
    if (_showCompletionSource) {
        _showCompletionSource->TrySetResult(false);
    }
    Load();
}

engine::Task<bool> PlatformAdController::TryShow(engine::CancellationToken /*cancellationToken*/) {
    if (!_ad || !_ad->IsLoaded()) {
        co_return false;
    }
    _showCompletionSource.emplace();
    // Taken before Show, so a platform that refuses within the call itself still leaves a
    // completed task, and the wait returns false without passing a frame.
    engine::Task<bool> closed = _showCompletionSource->GetTask();
    _ad->Show();
    co_return co_await WaitForClose(std::move(closed));
}

engine::Task<bool> PlatformAdController::WaitForClose(engine::Task<bool> closed) {
    // With a time-out of 60 and a game time of 100 at the start, the first frame at 160 or later
    // gives up and returns true. The loop tests for completion first, so an ad that closed by that
    // frame reports its own result.
    const double deadline = engine::Time::GameTime() + _showTimeoutSeconds;
    while (!closed.IsCompleted()) {
        if (engine::Time::GameTime() >= deadline) {
            engine::Log::Warning(Describe() + " did not close within " +
                                 std::to_string(static_cast<long long>(std::lround(_showTimeoutSeconds))) +
                                 " s; the game goes on as if it had");
            co_return true;
        }
        co_await engine::NextFrame();
    }
    co_return closed.GetResult();
}

}  // namespace tessera::services
