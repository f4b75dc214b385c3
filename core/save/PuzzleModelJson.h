/*
 * Lists the members that make up the JSON form of three puzzle types, in the order they are
 * written. The quoted strings are the stored names, so changing one changes the saved format,
 * while renaming only the C++ member does not.
 */
#pragma once
// Saved form of the puzzle model types that saved puzzles and design data carry.
#include <tuple>
#include <utility>

#include "core/save/JsonRecord.h"
#include "puzzle/types/Difficult.h"
#include "puzzle/types/PuzzleConnector.h"
#include "puzzle/types/PuzzleItemTypeKey.h"
#include "puzzle/types/PuzzleStruct.h"
#include "puzzle/types/PuzzleStructItem.h"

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
    // A saved piece holds this record as "Key", so an error path such as "[1].Key.Position.x" runs
    // through the Position listed here.
    static constexpr auto Fields() {
        using T = puzzle::PuzzleStructItem;
        return std::make_tuple(JsonField("PuzzleKey", &T::PuzzleKey), JsonField("Position", &T::Position));
    }
};

template <>
struct JsonRecord<puzzle::PuzzleStruct> {
    // PuzzleState stores this record under the name "PuzzleStructItem", which is not the record of
    // that name above.
    static constexpr auto Fields() {
        using T = puzzle::PuzzleStruct;
        return std::make_tuple(JsonField("ItemPresets", &T::ItemPresets), JsonField("Size", &T::Size));
    }
};

}  // namespace tessera::core
