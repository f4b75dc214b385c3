#pragma once
// Which plural form a count takes in each of the game's languages, by the CLDR plural rules for
// whole numbers: Russian "1 деталь, 24 детали, 48 деталей", Polish "1 element, 24 elementy,
// 48 elementów", French "0 pièce, 1 pièce, 2 pièces", English "1 piece, 2 pieces"; Japanese and
// Chinese have one form. A plural text of the table is one key per form ("PieceCount.few").
#include <cstdint>
#include <string_view>

#include "core/localization/Language.h"

namespace tessera::core {

enum class PluralCategory { One, Few, Many, Other };

class PluralRules {
public:
    static PluralCategory Of(Language language, std::int64_t count);
    // The key suffix of a form: "one", "few", "many", "other".
    static std::string_view KeySuffix(PluralCategory category);
};

}  // namespace tessera::core
