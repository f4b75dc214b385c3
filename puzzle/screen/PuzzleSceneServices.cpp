#include "puzzle/screen/PuzzleSceneServices.h"

#include "core/scenes/ScreenManager.h"
#include "platform/analytics/Analytics.h"
#include "puzzle/screen/EndSoundController.h"
#include "puzzle/screen/PuzzleComplateScreen.h"
#include "services/SoundPlayer.h"
#include "services/ads/AdService.h"

namespace tessera::puzzle {

engine::Task<> PuzzleSceneServices::TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) {
    if (_ads != nullptr) {
        co_await _ads->TryShowRewardVideo(difficult, token);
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

void PuzzleSceneServices::ShowCompletionTime(const std::optional<CompletionTime>& time) {
    if (_screens != nullptr) {
        _screens->GetScreen<PuzzleComplateScreen>().SetCompletionTime(time);
    }
}

void PuzzleSceneServices::PlayCompletionSound() {
    const engine::AudioClip* clip = _endSounds != nullptr ? _endSounds->Get() : nullptr;
    if (clip != nullptr && _soundPlayer != nullptr) {
        _soundPlayer->Play(*clip);
    }
}

}  // namespace tessera::puzzle
