/*
 * Checks how a language code becomes one of the game's languages, first from codes passed in and
 * then from the device's locale as read from the environment. Codes without a language of their
 * own end up as English. The last test looks at the locale reader alone, which splits a locale
 * name into language and country.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/localization/LocalizationUtils.h"
#include "engine/runtime/SystemLocale.h"
#include "tests/core/localization/SystemLanguage.h"

namespace tessera::core::test {

struct LanguageCase {
    const char* Code;
    Language Expected;
};

class LocalizationUtilsMapping : public ::testing::TestWithParam<LanguageCase> {};

// Runs once for each row below and prints the code when a row fails.
TEST_P(LocalizationUtilsMapping, MapsTheSystemLanguageCode) {
    EXPECT_EQ(LocalizationUtils::GetDefault(std::string_view(GetParam().Code)), GetParam().Expected)
        << GetParam().Code;
}

// Nine codes share Russian. Script and region are ignored, so "zh-Hant-TW" and "zh_CN" both give
// ChineseSimplified, and case does not matter, as "DE" shows. "pt" and "cs" have no entry in the
// game and give English.
INSTANTIATE_TEST_SUITE_P(
    Codes, LocalizationUtilsMapping,
    ::testing::Values(LanguageCase{"be", Language::Russian}, LanguageCase{"ru", Language::Russian},
                      LanguageCase{"sh", Language::Russian}, LanguageCase{"sr", Language::Russian},
                      LanguageCase{"hr", Language::Russian}, LanguageCase{"bs", Language::Russian},
                      LanguageCase{"sk", Language::Russian}, LanguageCase{"sl", Language::Russian},
                      LanguageCase{"uk", Language::Russian}, LanguageCase{"zh", Language::ChineseSimplified},
                      LanguageCase{"zh-Hant-TW", Language::ChineseSimplified},
                      LanguageCase{"zh_CN", Language::ChineseSimplified},
                      LanguageCase{"fr", Language::French}, LanguageCase{"de", Language::German},
                      LanguageCase{"it", Language::Italian}, LanguageCase{"ja", Language::Japanese},
                      LanguageCase{"pl", Language::Polish}, LanguageCase{"es", Language::Spanish},
                      LanguageCase{"tr", Language::Turkish}, LanguageCase{"DE", Language::German},
                      LanguageCase{"pt", Language::English}, LanguageCase{"en", Language::English},
                      LanguageCase{"cs", Language::English}, LanguageCase{"", Language::English}));

TEST(LocalizationUtilsTest, NoReportedLanguageIsEnglish) {
    EXPECT_EQ(LocalizationUtils::GetDefault(std::nullopt), Language::English);
}

// Lang is optional so that a row can stand for a device that reports no language.
struct LocaleCase {
    std::optional<std::string> Lang;
    Language Expected;
};

class LocalizationUtilsDevice : public ::testing::TestWithParam<LocaleCase> {};

// The device's language as the system reports it, through the engine's locale reader.
TEST_P(LocalizationUtilsDevice, ReadsTheFirstPreferredLocale) {
    // Has to stay alive across the GetDefault call, because its destructor puts the old
    // environment back.
    SystemLanguage device(GetParam().Lang);
    EXPECT_EQ(LocalizationUtils::GetDefault(), GetParam().Expected) << GetParam().Lang.value_or("(none)");
}

// Full locale names go through the same mapping: "uk_UA.UTF-8" is cut down to "uk" and gives
// Russian.
INSTANTIATE_TEST_SUITE_P(Locales, LocalizationUtilsDevice,
                         ::testing::Values(LocaleCase{"uk_UA.UTF-8", Language::Russian},
                                           LocaleCase{"pt_BR.UTF-8", Language::English},
                                           LocaleCase{"zh_TW.UTF-8", Language::ChineseSimplified},
                                           LocaleCase{"ja_JP.UTF-8", Language::Japanese},
                                           LocaleCase{std::nullopt, Language::English}));

// "de_AT.UTF-8" gives "de" and "AT", without the encoding. The ASSERT ends the test on an empty
// list, before locales[0] would be read.
TEST(SystemLocaleTest, SplitsLanguageAndCountry) {
    SystemLanguage device(std::string("de_AT.UTF-8"));
    auto locales = engine::SystemLocale::Preferred();
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales[0].Language, "de");
    EXPECT_EQ(locales[0].Country, "AT");
}

}  // namespace tessera::core::test
