#pragma once
// The game's services the board calls around the opening and the completion of a puzzle:
// advertising, the rating prompt, analytics and the completion sound. The services library
// provides them; a board without them (tests, tools) skips those steps.
#include <optional>
#include <string>

#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "puzzle/types/Difficult.h"

namespace tessera::puzzle {

// The player's time on a finished, timed puzzle, for the completion overlay.
struct CompletionTime {
    float Seconds = 0.0f;
    // The best time of the level and difficulty before this one, if there was one.
    std::optional<float> PreviousBest;
    bool NewBest = false;
};

class IPuzzleSceneServices {
public:
    virtual ~IPuzzleSceneServices() = default;
    // Shows an advertisement for this difficulty if one is due; completes when it is closed (or
    // at once when none was due).
    virtual engine::Task<> TryShowRewardVideo(Difficult difficult, engine::CancellationToken token) = 0;
    // More than 5 levels passed this session, the rating prompt may be shown, and no
    // advertisement was shown just now.
    virtual bool RatePromptDue() const = 0;
    virtual void ShowRateScreen() = 0;
    // "LevelComplete" with "Level" and "difficult".
    virtual void LogLevelComplete(const std::string& levelId, const std::string& difficult) = 0;
    // The completion overlay over the board.
    virtual void ShowCompleteScreen() = 0;
    // Right after the overlay is shown: the puzzle's time, or none when it was not timed.
    virtual void ShowCompletionTime(const std::optional<CompletionTime>& /*time*/) {}
    virtual void PlayCompletionSound() = 0;
};

}  // namespace tessera::puzzle
