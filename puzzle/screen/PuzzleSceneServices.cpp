/*
 * Forwards the board's requests to the ad, rating, sound, analytics and screen services that Set
 * supplied. The pointers are borrowed and may be null, in which case the step that needs them does
 * nothing or answers no. Set can be called again to replace them, so they are read at each call
 * and not cached.
 */
#include "puzzle/screen/PuzzleSceneServices.h"

#include "core/scenes/ScreenManager.h"
#include "levels/LevelService.h"
#include "platform/analytics/Analytics.h"
#include "puzzle/screen/EndSoundController.h"
#include "puzzle/screen/IRateScreenOpener.h"
#include "puzzle/screen/PuzzleComplateScreen.h"
#include "services/RateService.h"
#include "services/SoundPlayer.h"
#include "services/ads/AdService.h"

namespace tessera::puzzle {

engine::Task<> PuzzleSceneServices::TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) {
    if (_services.Ads != nullptr) {
        co_await _services.Ads->TryShowRewardVideo(difficult, token);
    }
}

bool PuzzleSceneServices::RatePromptDue() const {
    if (_services.Levels == nullptr || _services.Rate == nullptr || _services.RateScreenOpener == nullptr) {
        return false;
    }
    // A prompt that is due is held back right after an advertisement, so the player does not get
    // two interruptions in a row.
    const bool adJustShown = _services.Ads != nullptr && _services.Ads->ShowAdRecently();
    return _services.Rate->PromptDue(_services.Levels->AnyLevelPassedInSession()) && !adJustShown;
}

void PuzzleSceneServices::ShowRateScreen() {
    if (_screens != nullptr && _services.RateScreenOpener != nullptr) {
        _services.RateScreenOpener->ShowRateScreen(*_screens);
    }
}

void PuzzleSceneServices::LogLevelComplete(const std::string& levelId, const std::string& difficult) {
    platform::Analytics::LogEvent("LevelComplete", {{"Level", levelId}, {"difficult", difficult}});
}

void PuzzleSceneServices::ShowCompleteScreen() {
    if (_screens != nullptr) {
        _screens->ShowOverlay<PuzzleComplateScreen>();
    }
}

void PuzzleSceneServices::PlayCompletionSound() {
    // The sound is requested before the player is checked, so a completion counts towards
    // BeforeRepeat even when nothing can play it.
    const engine::AudioClip* clip = _endSounds != nullptr ? _endSounds->Get() : nullptr;
    if (clip != nullptr && _services.SoundPlayer != nullptr) {
        _services.SoundPlayer->Play(*clip);
    }
}

}  // namespace tessera::puzzle
