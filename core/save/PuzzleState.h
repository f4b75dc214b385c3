#pragma once
// One saved puzzle: which it is, its structure, and where every piece was.
#include <optional>
#include <tuple>
#include <vector>

#include "core/save/PuzzleItemState.h"
#include "core/save/PuzzleModelJson.h"
#include "core/save/PuzzleSaveKey.h"
#include "puzzle/types/PuzzleStruct.h"

namespace tessera::core {

struct PuzzleState {
    std::optional<PuzzleSaveKey> Id;
    // Holds the whole structure; the saved member keeps this name.
    std::optional<puzzle::PuzzleStruct> PuzzleStructItem;
    std::optional<std::vector<PuzzleItemState>> ItemStates;
    // Seconds of play so far, kept while the timer option is on; records made without it have none.
    std::optional<float> PlayTime;
};

template <>
struct JsonRecord<PuzzleState> {
    static constexpr auto Fields() {
        using T = PuzzleState;
        return std::make_tuple(JsonField("Id", &T::Id), JsonField("PuzzleStructItem", &T::PuzzleStructItem),
                               JsonField("ItemStates", &T::ItemStates),
                               JsonLaterField("PlayTime", &T::PlayTime));
    }
};

}  // namespace tessera::core
