#pragma once
// One level of the design data: its picture, its category and its grid size at each difficulty.
#include <cstdint>
#include <string>
#include <tuple>

#include "core/save/JsonRecord.h"
#include "engine/runtime/Vector.h"

namespace tessera::core {

struct LevelDef {
    std::string Id;
    std::string Image;  // stored as Category + "/" + Image + ".jpg"
    std::int32_t SizeX = 0;
    std::int32_t SizeY = 0;
    std::int32_t SizeXM = 0;
    std::int32_t SizeYM = 0;
    std::int32_t SizeXH = 0;
    std::int32_t SizeYH = 0;
    std::string Category;
    std::int32_t Index = 0;

    // Columns and rows at each difficulty.
    engine::Vector2Int SizeEasy() const { return {SizeX, SizeY}; }
    engine::Vector2Int SizeMedium() const { return {SizeXM, SizeYM}; }
    engine::Vector2Int SizeHard() const { return {SizeXH, SizeYH}; }
};

template <>
struct JsonRecord<LevelDef> {
    static constexpr auto Fields() {
        using T = LevelDef;
        return std::make_tuple(JsonField("Id", &T::Id), JsonField("Image", &T::Image),
                               JsonField("SizeX", &T::SizeX), JsonField("SizeY", &T::SizeY),
                               JsonField("SizeXM", &T::SizeXM), JsonField("SizeYM", &T::SizeYM),
                               JsonField("SizeXH", &T::SizeXH), JsonField("SizeYH", &T::SizeYH),
                               JsonField("Category", &T::Category), JsonField("Index", &T::Index));
    }
};

}  // namespace tessera::core
