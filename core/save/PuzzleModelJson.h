#pragma once
// Saved form of the puzzle model types that saved puzzles and design data carry.
#include <tuple>
#include <utility>

#include "core/save/JsonRecord.h"
#include "puzzle/model/Difficult.h"
#include "puzzle/model/PuzzleConnector.h"
#include "puzzle/model/PuzzleItemTypeKey.h"
#include "puzzle/model/PuzzleStruct.h"
#include "puzzle/model/PuzzleStructItem.h"

namespace tessera::core {

template <>
struct JsonRecord<puzzle::PuzzleItemTypeKey> {
    static constexpr auto Fields() {
        using T = puzzle::PuzzleItemTypeKey;
        return std::make_tuple(JsonField("Id", &T::Id), JsonField("Rotation", &T::Rotation));
    }
};

template <>
struct JsonRecord<puzzle::PuzzleStructItem> {
    static constexpr auto Fields() {
        using T = puzzle::PuzzleStructItem;
        return std::make_tuple(JsonField("PuzzleKey", &T::PuzzleKey), JsonField("Position", &T::Position));
    }
};

template <>
struct JsonRecord<puzzle::PuzzleStruct> {
    static constexpr auto Fields() {
        using T = puzzle::PuzzleStruct;
        return std::make_tuple(JsonField("ItemPresets", &T::ItemPresets), JsonField("Size", &T::Size));
    }
};

}  // namespace tessera::core
