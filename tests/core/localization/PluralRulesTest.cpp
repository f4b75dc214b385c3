// Plural forms of counts in the ten languages (CLDR rules for whole numbers), and the piece-count
// text of the game's own table in each form.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"
#include "core/localization/PluralRules.h"
#include "engine/runtime/Resources.h"
#include "tests/support/ScratchDataDirectory.h"

using namespace tessera::core;

namespace {

struct PluralCase {
    Language Lang;
    std::int64_t Count;
    PluralCategory Expected;
};

}  // namespace

TEST(PluralRulesTest, CountsTakeTheFormOfTheirLanguage) {
    // In Russian the last two digits decide: 21 is One but 11 is Many, 24 is Few but 12, 14 and
    // 112 are Many. Polish uses One for 1 alone, so 21 is Many, while 122 ends in 22 and is Few.
    // French counts 0 as One, unlike Spanish and English, and has Many for a full million.
    // Japanese and Chinese use Other, even for 1 in Japanese.
    const std::vector<PluralCase> cases{
        {Language::Russian, 1, PluralCategory::One},
        {Language::Russian, 21, PluralCategory::One},
        {Language::Russian, 11, PluralCategory::Many},
        {Language::Russian, 2, PluralCategory::Few},
        {Language::Russian, 24, PluralCategory::Few},
        {Language::Russian, 12, PluralCategory::Many},
        {Language::Russian, 14, PluralCategory::Many},
        {Language::Russian, 48, PluralCategory::Many},
        {Language::Russian, 108, PluralCategory::Many},
        {Language::Russian, 112, PluralCategory::Many},
        {Language::Russian, 0, PluralCategory::Many},
        {Language::Polish, 1, PluralCategory::One},
        {Language::Polish, 21, PluralCategory::Many},
        {Language::Polish, 24, PluralCategory::Few},
        {Language::Polish, 12, PluralCategory::Many},
        {Language::Polish, 48, PluralCategory::Many},
        {Language::Polish, 122, PluralCategory::Few},
        {Language::French, 0, PluralCategory::One},
        {Language::French, 1, PluralCategory::One},
        {Language::French, 2, PluralCategory::Other},
        {Language::French, 1000000, PluralCategory::Many},
        {Language::Spanish, 1, PluralCategory::One},
        {Language::Spanish, 0, PluralCategory::Other},
        {Language::English, 1, PluralCategory::One},
        {Language::English, 0, PluralCategory::Other},
        {Language::German, 12, PluralCategory::Other},
        {Language::Turkish, 1, PluralCategory::One},
        {Language::Japanese, 1, PluralCategory::Other},
        {Language::ChineseSimplified, 24, PluralCategory::Other},
    };
    for (const PluralCase& c : cases) {
        EXPECT_EQ(PluralRules::Of(c.Lang, c.Count), c.Expected)
            << "language " << static_cast<int>(c.Lang) << ", count " << c.Count;
    }
}

// Arguments are chosen by index, not by position in the text. With one argument {2} has nothing to
// take, {x} is not a number and the last brace is not closed, so all three stay as written.
TEST(LocalizationFormatTest, PlaceholdersTakeTheirArgumentsAndUnknownOnesStay) {
    EXPECT_EQ(LocalizationUtils::Format("x{0}", {"24"}), "x24");
    EXPECT_EQ(LocalizationUtils::Format("{0}/{1}", {"3", "8"}), "3/8");
    EXPECT_EQ(LocalizationUtils::Format("{1} before {0}", {"a", "b"}), "b before a");
    EXPECT_EQ(LocalizationUtils::Format("{2} {x} {", {"a"}), "{2} {x} {");
}

namespace {

class PieceCountTest : public ::testing::Test {
protected:
    PieceCountTest() {
        // The roots are set by a static call and so are shared by the whole process. They are set
        // before anything is created that may read resources.
        tessera::engine::Resources::SetRoots(
            {TESSERA_GENERATED_RESOURCES_DIR, std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        kernel = AppKernel::Create();
        auto balance = kernel->Container().BindSingle<PuzzleBalance>();
        // The same PuzzleBalance object also becomes the source of texts. This has to happen
        // before the localization service is made, because its markers are filled at that point.
        balance.Bind<ILocalizationDataProvider>();
        kernel->Container().BindSingle<GameSaveService>();
        service = kernel->Container().BindSingle<LocalizationService>().Object();
        // The balance is initialized first so that its texts are ready when the localization
        // service starts.
        kernel->Container().Initialize<PuzzleBalance>();
        kernel->Container().Initialize<LocalizationService>();
    }
    // The kernel goes first, while the resource roots are still in place. The roots are then
    // emptied so that later tests do not inherit them.
    ~PieceCountTest() override {
        kernel->Dispose();
        tessera::engine::Resources::SetRoots({});
    }

    // The language is switched first because it decides both the plural form and the column.
    // Russian with 24 takes the Few form and gives "24 детали".
    std::string Pieces(Language language, int count) {
        service->SetLocalization(language);
        return service->GetPluralLocalization("PieceCount", count);
    }

    tessera::tests::ScratchDataDirectory data;
    std::shared_ptr<AppKernel> kernel;
    // Points into the kernel, which owns the object, so it must not be used after Dispose.
    LocalizationService* service = nullptr;
};

}  // namespace

// Russian shows three different nouns for 21, 24 and 48, and Polish two for 24 and 48. The
// Japanese text has no space after the number, so the spacing comes from the table and not from
// the code.
TEST_F(PieceCountTest, TheGamesTableSaysEveryCountInItsForm) {
    EXPECT_EQ(Pieces(Language::Russian, 24), "24 детали");
    EXPECT_EQ(Pieces(Language::Russian, 48), "48 деталей");
    EXPECT_EQ(Pieces(Language::Russian, 21), "21 деталь");
    EXPECT_EQ(Pieces(Language::Polish, 24), "24 elementy");
    EXPECT_EQ(Pieces(Language::Polish, 48), "48 elementów");
    EXPECT_EQ(Pieces(Language::French, 1), "1 pièce");
    EXPECT_EQ(Pieces(Language::French, 12), "12 pièces");
    EXPECT_EQ(Pieces(Language::English, 1), "1 piece");
    EXPECT_EQ(Pieces(Language::English, 108), "108 pieces");
    EXPECT_EQ(Pieces(Language::Japanese, 24), "24ピース");
}

TEST_F(PieceCountTest, ChangingTheLanguageIsAnnounced) {
    int changes = 0;
    // Added after the fixture has initialized the service, so a change announced during start-up
    // is not counted.
    service->EventLanguageChanged.Add([&] { ++changes; });
    service->SetLocalization(Language::German);
    EXPECT_EQ(changes, 1);
}
