/*
 * Adds up play time frame by frame: Start sets the first value and whether counting is on, Tick
 * adds a frame only when the previous one also ended in play, and Format turns seconds into text.
 */
#include "puzzle/board/PuzzleTimer.h"

#include <cmath>
#include <cstdio>

namespace tessera::puzzle {

void PuzzleTimer::Start(std::optional<float> savedSeconds, bool enabled) {
    _enabled = enabled;
    _wasInPlay = false;
    // A damaged record may hold anything: a time that is no time starts again from zero.
    if (savedSeconds && (!std::isfinite(*savedSeconds) || *savedSeconds < 0.0f)) {
        savedSeconds.reset();
    }
    _seconds = savedSeconds;
    // An enabled timer holds a value from here on, which lets Tick add to it unchecked.
    if (_enabled && !_seconds) {
        _seconds = 0.0f;
    }
}

void PuzzleTimer::Tick(float deltaSeconds, bool inPlay) {
    const bool counts = _enabled && inPlay && _wasInPlay && deltaSeconds > 0.0f;
    _wasInPlay = inPlay;
    if (counts) {
        *_seconds += deltaSeconds;
    }
}

std::string PuzzleTimer::Format(float seconds) {
    // 3725.9 becomes 3725 and reads 1:02:05; negative or non-finite input reads 0:00.
    const long total = std::isfinite(seconds) && seconds > 0.0f ? static_cast<long>(std::floor(seconds)) : 0L;
    const long hours = total / 3600;
    const long minutes = (total / 60) % 60;
    const long rest = total % 60;
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", minutes, rest);
    }
    return text;
}

}  // namespace tessera::puzzle
