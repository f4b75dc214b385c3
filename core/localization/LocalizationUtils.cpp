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
    return language ? GetDefault(std::string_view(*language)) : GetDefault(std::nullopt);
}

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

}  // namespace tessera::core
