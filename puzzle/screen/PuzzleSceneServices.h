#pragma once
// What the board's completion asks of the game, as far as the game offers it here: the
// completion overlay over the board, its rationed finishing sound, and the "LevelComplete"
// event, and the advertisement that the finished puzzle's points make due. The puzzle screen
// hands it to the board when the board has none of its own. It offers no rating prompt: that
// screen belongs to the menus, which the board cannot name.
#include "puzzle/board/IPuzzleSceneServices.h"

namespace tessera::core {
class ScreenManager;
}
namespace tessera::services {
class AdService;
class SoundPlayer;
}  // namespace tessera::services

namespace tessera::puzzle {

class EndSoundController;

class PuzzleSceneServices : public IPuzzleSceneServices {
public:
    // The sound goes to the game's effects player and the ads to the game's ad service; without
    // them (tests, tools) no sound plays and no ad is due.
    void Set(core::ScreenManager* screens, EndSoundController* endSounds, services::SoundPlayer* soundPlayer,
             services::AdService* ads) {
        _screens = screens;
        _endSounds = endSounds;
        _soundPlayer = soundPlayer;
        _ads = ads;
    }

    engine::Task<> TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) override;
    bool RatePromptDue() const override { return false; }
    void ShowRateScreen() override {}
    void LogLevelComplete(const std::string& levelId, const std::string& difficult) override;
    void ShowCompleteScreen() override;
    void ShowCompletionTime(const std::optional<CompletionTime>& time) override;
    void PlayCompletionSound() override;

private:
    core::ScreenManager* _screens = nullptr;
    EndSoundController* _endSounds = nullptr;
    services::SoundPlayer* _soundPlayer = nullptr;
    services::AdService* _ads = nullptr;
};

}  // namespace tessera::puzzle
