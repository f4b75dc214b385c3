#pragma once
// One category of pictures; its name is also its key.
#include <string>
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct CategoryDef {
    std::string Category;
};

template <>
struct JsonRecord<CategoryDef> {
    static constexpr auto Fields() { return std::make_tuple(JsonField("Category", &CategoryDef::Category)); }
};

}  // namespace tessera::core
