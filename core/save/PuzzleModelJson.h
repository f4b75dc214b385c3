#pragma once
// Saved form of the puzzle model types that saved puzzles and design data carry.
#include <array>
#include <tuple>
#include <utility>

#include "core/save/JsonCodec.h"
#include "puzzle/types/Difficult.h"
#include "puzzle/types/PuzzleConnector.h"
#include "puzzle/types/PuzzleItemTypeKey.h"
#include "puzzle/types/PuzzleStruct.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::core {

template <>
struct JsonEnum<puzzle::Difficult> {
    static constexpr std::array<std::pair<const char*, puzzle::Difficult>, 3> Names{{
        {"Easy", puzzle::Difficult::Easy},
        {"Medium", puzzle::Difficult::Medium},
        {"Hard", puzzle::Difficult::Hard},
    }};
};

template <>
struct JsonEnum<puzzle::PuzzleConnector> {
    static constexpr std::array<std::pair<const char*, puzzle::PuzzleConnector>, 3> Names{{
        {"In", puzzle::PuzzleConnector::In},
        {"Out", puzzle::PuzzleConnector::Out},
        {"None", puzzle::PuzzleConnector::None},
    }};
};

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
