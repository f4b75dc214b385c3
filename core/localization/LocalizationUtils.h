#pragma once
// Which of the game's languages fits the device's system language, given as a language code
// ("uk", "zh", "pt"; case does not matter). Languages close to Russian get Russian, every Chinese
// gets Simplified Chinese, and anything the game has no texts for gets English.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/balance/LocalizationDef.h"
#include "core/localization/Language.h"

namespace tessera::core {

class LocalizationUtils {
public:
    // Nothing (the system reports no language) is English.
    static Language GetDefault(std::optional<std::string_view> systemLanguage);
    // The device's own language, as the system reports it.
    static Language GetDefault();

    // The text in the language; English for English, Undefine and any value that names no language.
    static const std::string& TextIn(const LocalizationDef& text, Language language);

    // The format with "{0}", "{1}", ... replaced by the arguments; a placeholder without an
    // argument stays as written, so a text that asks for more than it gets shows where.
    static std::string Format(std::string_view format, const std::vector<std::string>& arguments);
};

}  // namespace tessera::core
