/*
 * Holds the stateless helpers behind the localized texts: matching a system locale to a game
 * language, picking a definition's column for a language, and filling numbered placeholders. None
 * of them throws for unknown input; an unmatched locale or language falls back to English, and an
 * unmatched placeholder is copied through.
 */
#include "core/localization/LocalizationUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/runtime/SystemLocale.h"

namespace tessera::core {

namespace {
// Belarusian, Russian, Serbo-Croatian (and Serbian, Croatian, Bosnian, which the system reports for
// it), Slovak, Slovenian and Ukrainian players read the Russian texts.
constexpr std::array<std::pair<std::string_view, Language>, 17> Languages{{
    {"be", Language::Russian},
    {"ru", Language::Russian},
    {"sh", Language::Russian},
    {"sr", Language::Russian},
    {"hr", Language::Russian},
    {"bs", Language::Russian},
    {"sk", Language::Russian},
    {"sl", Language::Russian},
    {"uk", Language::Russian},
    {"zh", Language::ChineseSimplified},
    {"fr", Language::French},
    {"de", Language::German},
    {"it", Language::Italian},
    {"ja", Language::Japanese},
    {"pl", Language::Polish},
    {"es", Language::Spanish},
    {"tr", Language::Turkish},
}};
}  // namespace

Language LocalizationUtils::GetDefault(std::optional<std::string_view> systemLanguage) {
    if (!systemLanguage) {
        return Language::English;
    }
    // A full locale ("zh-Hant-TW", "pt_BR") counts by its language part.
    std::string code(systemLanguage->substr(0, systemLanguage->find_first_of("-_.@")));
    // The table's codes are lower case, so "ZH-Hant" must become "zh" to match; "pt_BR" becomes
    // "pt", finds no entry and ends as English. The unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, language] : Languages) {
        if (code == name) {
            return language;
        }
    }
    return Language::English;
}

Language LocalizationUtils::GetDefault() {
    const std::optional<std::string> language = engine::SystemLocale::FirstLanguage();
    // The view points into the local string, which outlives the call.
    return language ? GetDefault(std::string_view(*language)) : GetDefault(std::nullopt);
}

// Returns a reference to a field of the given definition, so it is valid only as long as that
// definition.
const std::string& LocalizationUtils::TextIn(const LocalizationDef& text, Language language) {
    switch (language) {
        case Language::French:
            return text.French;
        case Language::Italian:
            return text.Italian;
        case Language::German:
            return text.German;
        case Language::Spanish:
            return text.Spanish;
        case Language::ChineseSimplified:
            return text.ChineseSimplified;
        case Language::Russian:
            return text.Russian;
        case Language::Japanese:
            return text.Japanese;
        case Language::Polish:
            return text.Polish;
        case Language::Turkish:
            return text.Turkish;
        default:
            return text.English;
    }
}

std::string LocalizationUtils::Format(std::string_view format, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::size_t close = format[i] == '{' ? format.find('}', i) : std::string_view::npos;
        // The second test leaves an empty "{}" as plain text.
        if (close != std::string_view::npos && close > i + 1) {
            const std::string_view digits = format.substr(i + 1, close - i - 1);
            std::size_t index = 0;
            // The limit of three digits keeps the index small. For longer or non-digit content the
            // index may wrap to nonsense, but number is then false and it goes unused.
            bool number = digits.size() <= 3;
            for (const char c : digits) {
                number = number && c >= '0' && c <= '9';
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
            if (number && index < arguments.size()) {
                text += arguments[index];
                // Jumps to the closing brace, and the loop's increment steps past it. Inserted
                // text is not scanned again, so an argument containing "{1}" stays literal.
                i = close;
                continue;
            }
        }
        // A brace that opens no usable placeholder is copied alone and the scan goes on right
        // after it: "{{0}" with argument "5" gives "{5".
        text += format[i];
    }
    return text;
}

}  // namespace tessera::core
