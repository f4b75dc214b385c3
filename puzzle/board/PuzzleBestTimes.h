#pragma once
// The best time of every level and difficulty, kept in the save store's "BestTimes" record.
#include <optional>

#include "core/save/PuzzleGameSaveService.h"
#include "core/save/PuzzleSaveKey.h"

namespace tessera::puzzle {

class PuzzleBestTimes {
public:
    explicit PuzzleBestTimes(core::ObjectSaveAdapter<core::BestTimeList>& record) : _record(record) {}

    std::optional<float> Best(const core::PuzzleSaveKey& key) const;
    // Keeps the time when it beats the best one (or is the first) and stores the record; true
    // when it did.
    bool Offer(const core::PuzzleSaveKey& key, float seconds);

private:
    core::ObjectSaveAdapter<core::BestTimeList>& _record;
};

}  // namespace tessera::puzzle
