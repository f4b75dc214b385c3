/*
 * Runs the localization service inside a real kernel, with a table held in memory and a scratch
 * data store. The device language is set through the environment, the service is created and
 * initialized, and then its current language, its texts and the stored "Language" number are
 * compared. A stored number takes precedence over the device, and a first run writes its choice
 * back. Changes to the table or to the stored number have to come before start-up, which is when
 * they are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "engine/runtime/Errors.h"
#include "tests/core/localization/SystemLanguage.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::core::test {

// The three languages passed in carry real words. The others get a prefix and the id, such as
// "fr:Play", so a text read from the wrong column shows at once. The id is moved away first, so
// the later lines read text.Id.
LocalizationDef Text(std::string id, std::string english, std::string german, std::string russian) {
    LocalizationDef text;
    text.Id = std::move(id);
    text.English = std::move(english);
    text.French = "fr:" + text.Id;
    text.Italian = "it:" + text.Id;
    text.German = std::move(german);
    text.Spanish = "es:" + text.Id;
    text.ChineseSimplified = "zh:" + text.Id;
    text.Russian = std::move(russian);
    text.Japanese = "ja:" + text.Id;
    text.Polish = "pl:" + text.Id;
    text.Turkish = "tr:" + text.Id;
    return text;
}

class Texts : public ILocalizationDataProvider {
public:
    std::vector<LocalizationDef> List{Text("Play", "Play", "Spielen", "Играть"),
                                      Text("Settings", "Settings", "Einstellungen", "Настройки")};
    // Hands out a pointer to the public List, so a test can edit the texts in place before it
    // calls Start.
    const std::vector<LocalizationDef>* Localization() const override { return &List; }
};

class LocalizationServiceTest : public ::testing::Test {
protected:
    // Both objects are registered before Start makes the service, because BindSingle fills its
    // markers at once.
    LocalizationServiceTest() {
        kernel = AppKernel::Create();
        kernel->Container().Bind<ILocalizationDataProvider>(&texts, false);
        kernel->Container().BindSingle<GameSaveService>();
    }
    // The kernel is disposed while the texts and the data directory still exist, since members are
    // destroyed after this body.
    ~LocalizationServiceTest() override { kernel->Dispose(); }

    // A service registered and initialized as start-up does, on a device set to `lang`.
    LocalizationService& Start(const std::optional<std::string>& lang) {
        // Lasts until Start returns, so the old environment is back before the test's checks run.
        // It is also put back when start-up throws.
        SystemLanguage device(lang);
        auto info = kernel->Container().BindSingle<LocalizationService>();
        kernel->Container().Initialize<LocalizationService>();
        return *info.Object();
    }

    tests::ScratchDataDirectory data;
    Texts texts;
    std::shared_ptr<AppKernel> kernel;
};

TEST_F(LocalizationServiceTest, FirstRunOnUkrainianStoresRussian) {
    LocalizationService& service = Start("uk_UA.UTF-8");
    EXPECT_EQ(service.CurrentLanguage(), Language::Russian);
    // 7 is the number of Language::Russian, the choice made for Ukrainian.
    EXPECT_EQ(data.Store().GetInt("Language"), 7);
    EXPECT_EQ(service.GetLocalization("Play"), "Играть");
}

TEST_F(LocalizationServiceTest, FirstRunOnPortugueseStoresEnglish) {
    LocalizationService& service = Start("pt_PT.UTF-8");
    EXPECT_EQ(service.CurrentLanguage(), Language::English);
    EXPECT_EQ(data.Store().GetInt("Language"), 1);
    EXPECT_EQ(service.GetLocalization("Settings"), "Settings");
}

TEST_F(LocalizationServiceTest, StoredGermanWinsOverTheDeviceLanguage) {
    data.Store().SetInt("Language", 4);
    LocalizationService& service = Start("ru_RU.UTF-8");
    EXPECT_EQ(service.CurrentLanguage(), Language::German);
    EXPECT_EQ(service.GetLocalization("Play"), "Spielen");
    EXPECT_EQ(data.Store().GetInt("Language"), 4);
}

// The number is kept as it is, even when no language has it, and texts fall back to English. The
// French device language plays no part, because a stored value exists.
TEST_F(LocalizationServiceTest, StoredValueOutsideTheLanguagesIsKeptAndShowsEnglish) {
    for (int stored : {11, -3, 99}) {
        data.Store().SetInt("Language", stored);
        SystemLanguage device(std::string("fr_FR.UTF-8"));
        // Made on the stack and filled by hand, since a second BindSingle of this type in the same
        // kernel would throw.
        LocalizationService service;
        kernel->Container().ResolveAll(service);
        service.Initialize();
        EXPECT_EQ(static_cast<int>(service.CurrentLanguage()), stored);
        EXPECT_EQ(service.GetLocalization("Play"), "Play") << stored;
        EXPECT_EQ(data.Store().GetInt("Language"), stored);
    }
}

// Undefine has no column of its own and reads the English one. Each change is also written to the
// store as the number of the language.
TEST_F(LocalizationServiceTest, EveryLanguageReadsItsOwnColumn) {
    LocalizationService& service = Start("en_GB.UTF-8");
    const std::pair<Language, std::string> expected[] = {
        {Language::Undefine, "Play"},    {Language::English, "Play"},
        {Language::French, "fr:Play"},   {Language::Italian, "it:Play"},
        {Language::German, "Spielen"},   {Language::Spanish, "es:Play"},
        {Language::Russian, "Играть"},   {Language::ChineseSimplified, "zh:Play"},
        {Language::Japanese, "ja:Play"}, {Language::Polish, "pl:Play"},
        {Language::Turkish, "tr:Play"}};
    for (const auto& [language, text] : expected) {
        service.SetLocalization(language);
        EXPECT_EQ(service.GetLocalization("Play"), text) << static_cast<int>(language);
        EXPECT_EQ(data.Store().GetInt("Language"), static_cast<int>(language));
    }
}

// Stored 4 selects German, whose text was cleared, and the result is "" and not the English
// "Play".
TEST_F(LocalizationServiceTest, EmptyTextOfALanguageIsShownEmpty) {
    texts.List[0].German.clear();
    data.Store().SetInt("Language", 4);
    LocalizationService& service = Start(std::nullopt);
    EXPECT_EQ(service.GetLocalization("Play"), "");
}

TEST_F(LocalizationServiceTest, UnknownKeyIsAKeyNotFoundError) {
    LocalizationService& service = Start(std::nullopt);
    EXPECT_THROW(service.GetLocalization("Nope"), engine::KeyNotFoundError);
}

// The repeated id makes start-up itself fail, and the message names the key.
TEST_F(LocalizationServiceTest, TwoTextsUnderOneKeyFailTheTable) {
    texts.List.push_back(Text("Play", "Play again", "", ""));
    try {
        Start(std::nullopt);
        FAIL() << "no error";
    } catch (const engine::DuplicateKeyError& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: Play");
    }
}

}  // namespace tessera::core::test
