#pragma once
// What the board's completion asks of the game, as far as the game offers it here: the
// completion overlay over the board, its rationed finishing sound, and the "LevelComplete"
// event. The puzzle screen hands it to the board when the board has none of its own. No
// advertisement is due and no rating prompt is offered by this set: those come with the game's
// advertising and rating services.
#include "puzzle/board/IPuzzleSceneServices.h"

namespace tessera::core {
class ScreenManager;
}
namespace tessera::services {
class SoundPlayer;
}

namespace tessera::puzzle {

class EndSoundController;

class PuzzleSceneServices : public IPuzzleSceneServices {
public:
    // The sound goes to the game's effects player; without one (tests, tools) none plays.
    void Set(core::ScreenManager* screens, EndSoundController* endSounds, services::SoundPlayer* soundPlayer) {
        _screens = screens;
        _endSounds = endSounds;
        _soundPlayer = soundPlayer;
    }

    engine::Task<> TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) override;
    bool RatePromptDue() const override { return false; }
    void ShowRateScreen() override {}
    void LogLevelComplete(const std::string& levelId, const std::string& difficult) override;
    void ShowCompleteScreen() override;
    void PlayCompletionSound() override;

private:
    core::ScreenManager* _screens = nullptr;
    EndSoundController* _endSounds = nullptr;
    services::SoundPlayer* _soundPlayer = nullptr;
};

}  // namespace tessera::puzzle
