/*
 * Reads and updates the best times in the save record, which is a plain list searched from end to
 * end. Offer validates a time, asks Best for the one to beat, and only on an improvement replaces
 * the entry and flushes the record.
 */
#include "puzzle/board/PuzzleBestTimes.h"

#include <algorithm>
#include <cmath>

namespace tessera::puzzle {

namespace {

// A damaged entry (no level, or a time that is no time) never counts as a best time.
bool IsValid(const core::BestTimeState& entry) {
    return entry.Id && entry.Id->Id && std::isfinite(entry.Time) && entry.Time >= 0.0f;
}

}  // namespace

std::optional<float> PuzzleBestTimes::Best(const core::PuzzleSaveKey& key) const {
    std::optional<float> best;
    for (const core::BestTimeState& entry : _record.Data()) {
        if (IsValid(entry) && *entry.Id == key && (!best || entry.Time < *best)) {
            best = entry.Time;
        }
    }
    return best;
}

bool PuzzleBestTimes::Offer(const core::PuzzleSaveKey& key, float seconds) {
    if (!key.Id || !std::isfinite(seconds) || seconds < 0.0f) {
        return false;
    }
    const std::optional<float> best = Best(key);
    // Equalling the best time is no improvement, so nothing is written.
    if (best && *best <= seconds) {
        return false;
    }
    core::BestTimeList& list = _record.Data();
    // Removes duplicates and damaged entries of this key as well, leaving one.
    std::erase_if(list, [&key](const core::BestTimeState& entry) { return entry.Id && *entry.Id == key; });
    list.push_back({key, seconds});
    _record.Flush();
    return true;
}

}  // namespace tessera::puzzle
