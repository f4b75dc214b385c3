#pragma once
// What the board's completion asks of the game, as far as the game offers it here: the
// completion overlay over the board, its rationed finishing sound, and the "LevelComplete"
// event. The puzzle screen hands it to the board when the board has none of its own. No
// advertisement is due and no rating prompt is offered by this set: those come with the game's
// advertising and rating services.
#include "engine/audio/AudioSource.h"
#include "puzzle/board/IPuzzleSceneServices.h"

namespace tessera::core {
class ScreenManager;
}

namespace tessera::puzzle {

class EndSoundController;

class PuzzleSceneServices : public IPuzzleSceneServices {
public:
    void Set(core::ScreenManager* screens, EndSoundController* endSounds) {
        _screens = screens;
        _endSounds = endSounds;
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
    // Made at the first sound: a board without audio never opens one.
    std::unique_ptr<engine::AudioSource> _player;
};

}  // namespace tessera::puzzle
