/*
 * Chooses a plural form from a language and a whole number, and turns that form into the ending of
 * a text key. Of drops the sign and dispatches on the language; Russian and Polish go through
 * helpers that look at the last one or two digits. Nothing is stored between calls.
 */
#include "core/localization/PluralRules.h"

namespace tessera::core {

namespace {

// Russian and Polish share "few" (ending in 2-4, but not 12-14); they differ on "one".
bool EndsInTwoToFourButNotTeens(std::int64_t n) {
    // 22 passes with last digit 2, while 12 and 112 fail because their last two digits are 12.
    const std::int64_t lastDigit = n % 10;
    const std::int64_t lastTwo = n % 100;
    return lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14);
}

// 21 and 101 are One, 11 and 111 are Many, 3 is Few.
PluralCategory Russian(std::int64_t n) {
    if (n % 10 == 1 && n % 100 != 11) {
        return PluralCategory::One;
    }
    return EndsInTwoToFourButNotTeens(n) ? PluralCategory::Few : PluralCategory::Many;
}

// Unlike in Russian, a final 1 is not enough: 21 is Many here.
PluralCategory Polish(std::int64_t n) {
    if (n == 1) {
        return PluralCategory::One;
    }
    return EndsInTwoToFourButNotTeens(n) ? PluralCategory::Few : PluralCategory::Many;
}

// French, Italian and Spanish say "un million de pièces": whole millions take "many".
bool WholeMillions(std::int64_t n) {
    // Zero divides evenly too, so without the first test a Spanish 0 would be Many instead of
    // Other.
    return n != 0 && n % 1000000 == 0;
}

}  // namespace

PluralCategory PluralRules::Of(Language language, std::int64_t count) {
    // In C++ the remainder of a negative number is not positive, so -3 would miss the 2 to 4 range
    // without this.
    const std::int64_t n = count < 0 ? -count : count;
    switch (language) {
        case Language::Russian:
            return Russian(n);
        case Language::Polish:
            return Polish(n);
        case Language::French:
            if (n == 0 || n == 1) {
                return PluralCategory::One;
            }
            return WholeMillions(n) ? PluralCategory::Many : PluralCategory::Other;
        case Language::Italian:
        case Language::Spanish:
            if (n == 1) {
                return PluralCategory::One;
            }
            return WholeMillions(n) ? PluralCategory::Many : PluralCategory::Other;
        case Language::Japanese:
        case Language::ChineseSimplified:
            return PluralCategory::Other;
        default:  // English, German, Turkish and whatever reads as English
            return n == 1 ? PluralCategory::One : PluralCategory::Other;
    }
}

std::string_view PluralRules::KeySuffix(PluralCategory category) {
    switch (category) {
        case PluralCategory::One:
            return "one";
        case PluralCategory::Few:
            return "few";
        case PluralCategory::Many:
            return "many";
        case PluralCategory::Other:
            break;
    }
    return "other";
}

}  // namespace tessera::core
