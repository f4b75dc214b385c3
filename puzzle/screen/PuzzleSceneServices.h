#pragma once
// What the board asks of the game around a puzzle: the rating prompt after the opening, and at
// the completion the overlay over the board, its rationed finishing sound, the "LevelComplete"
// event and the advertisement that the finished puzzle's points make due. The puzzle screen
// hands it to the board when the board has none of its own. The rating prompt is one of the
// menus' screens, which the board cannot name: the game's opener puts it up.
#include "puzzle/board/IPuzzleSceneServices.h"

namespace tessera::core {
class ScreenManager;
}
namespace tessera::levels {
class LevelService;
}
namespace tessera::services {
class AdService;
class RateService;
class SoundPlayer;
}  // namespace tessera::services

namespace tessera::puzzle {

class EndSoundController;
class IRateScreenOpener;

class PuzzleSceneServices : public IPuzzleSceneServices {
public:
    // The game's services the board's steps use.
    struct Services {
        // The sound goes to the game's effects player; without one (tests, tools) none plays.
        services::SoundPlayer* SoundPlayer = nullptr;
        // Without the ad service no ad is due, and none was shown just now.
        services::AdService* Ads = nullptr;
        // The rating prompt needs all three; without them it is never offered.
        levels::LevelService* Levels = nullptr;
        services::RateService* Rate = nullptr;
        IRateScreenOpener* RateScreenOpener = nullptr;
    };

    // The overlays go to the board's screens.
    void Set(core::ScreenManager* screens, EndSoundController* endSounds, const Services& services) {
        _screens = screens;
        _endSounds = endSounds;
        _services = services;
    }

    engine::Task<> TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) override;
    bool RatePromptDue() const override;
    void ShowRateScreen() override;
    void LogLevelComplete(const std::string& levelId, const std::string& difficult) override;
    void ShowCompleteScreen() override;
    void PlayCompletionSound() override;

private:
    core::ScreenManager* _screens = nullptr;
    EndSoundController* _endSounds = nullptr;
    Services _services;
};

}  // namespace tessera::puzzle
