#pragma once
// The time a player spends on one puzzle. It counts only the frames that begin and end with the
// puzzle in play (the board shown, the game not paused, nothing over the board), so the time
// behind a pause, an overlay or a minimised window never counts, however long the frame that
// ends it is. A resumed puzzle goes on from its saved time.
#include <optional>
#include <string>

namespace tessera::puzzle {

class PuzzleTimer {
public:
    // A new round: counting (when enabled) from the saved seconds, or from zero.
    void Start(std::optional<float> savedSeconds, bool enabled);
    // One frame of deltaSeconds; it counts when the puzzle was in play at the end of the previous
    // frame and is in play now.
    void Tick(float deltaSeconds, bool inPlay);
    // The game was paused or resumed: the frame that brings it back does not count.
    void Interrupt() { _wasInPlay = false; }

    bool Enabled() const { return _enabled; }
    // Seconds so far: a value while the timer counts or a saved time was carried over.
    std::optional<float> Seconds() const { return _seconds; }

    // "m:ss", or "h:mm:ss" from an hour on; seconds are rounded down.
    static std::string Format(float seconds);

private:
    std::optional<float> _seconds;
    bool _enabled = false;
    bool _wasInPlay = false;
};

}  // namespace tessera::puzzle
