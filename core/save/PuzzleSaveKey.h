#pragma once
// Names a saved puzzle: the level and the difficulty. Two keys are equal when both parts are.
#include <optional>
#include <string>
#include <tuple>

#include "core/save/PuzzleModelJson.h"
#include "puzzle/types/Difficult.h"

namespace tessera::core {

struct PuzzleSaveKey {
    puzzle::Difficult Difficult = puzzle::Difficult::Easy;
    std::optional<std::string> Id;  // the level's design-data id

    bool operator==(const PuzzleSaveKey& other) const = default;
};

template <>
struct JsonRecord<PuzzleSaveKey> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("Difficult", &PuzzleSaveKey::Difficult),
                               JsonField("Id", &PuzzleSaveKey::Id));
    }
};

}  // namespace tessera::core
