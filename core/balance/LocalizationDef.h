/*
 * Describes one row of the list that BalanceDefinition loads from "Balance/Localization": the
 * struct holds the texts, and the JsonRecord specialisation pairs JSON names with its members.
 */
#pragma once
// One fixed text of the game in every language, under its text key.
#include <string>
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct LocalizationDef {
    std::string Id;
    std::string English;
    std::string French;
    std::string Italian;
    std::string German;
    std::string Spanish;
    std::string ChineseSimplified;
    std::string Russian;
    std::string Japanese;
    std::string Polish;
    std::string Turkish;
};

// A new language needs both a member above and an entry here, since this tuple is what ties a
// member to its JSON name.
template <>
struct JsonRecord<LocalizationDef> {
    static constexpr auto Fields() {
        using T = LocalizationDef;
        // Names must match the resource's spelling exactly.
        return std::make_tuple(JsonField("Id", &T::Id), JsonField("English", &T::English),
                               JsonField("French", &T::French), JsonField("Italian", &T::Italian),
                               JsonField("German", &T::German), JsonField("Spanish", &T::Spanish),
                               JsonField("ChineseSimplified", &T::ChineseSimplified),
                               JsonField("Russian", &T::Russian), JsonField("Japanese", &T::Japanese),
                               JsonField("Polish", &T::Polish), JsonField("Turkish", &T::Turkish));
    }
};

}  // namespace tessera::core
