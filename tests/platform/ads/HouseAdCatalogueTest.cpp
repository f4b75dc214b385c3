// Reading the house ads document: the good one, and a table of broken ones, each refused with
// what is wrong and where.
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "platform/ads/HouseAdCatalogue.h"
#include "tests/platform/ads/HouseAdFixture.h"

using namespace tessera;
using namespace tessera::platform;

// Reads the shared catalogue. The "city" creative gives only an id, a title and a picture, so it
// also shows what the optional fields become when they are left out.
TEST(HouseAdCatalogueTest, ReadsUnitsAndCreatives) {
    const HouseAdCatalogue catalogue = HouseAdCatalogue::Parse(tests::TwoUnitCatalogue);
    ASSERT_EQ(catalogue.Units.size(), 2u);
    const HouseAdUnit* rewarded = catalogue.FindUnit("house-rewarded");
    // Asserted, not expected, because the lines below follow the pointer.
    ASSERT_NE(rewarded, nullptr);
    EXPECT_EQ(rewarded->Format, AdFormat::Rewarded);
    EXPECT_EQ(rewarded->Creatives, std::vector<std::string>{"city"});
    const HouseAdCreative* city = catalogue.FindCreative("city");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->Picture, "City/c1.jpg");
    EXPECT_EQ(city->Link, "") << "a link may be left out";
    EXPECT_FLOAT_EQ(city->CloseAfterSeconds, 5.0f) << "the default wait";
    // An unknown id gives null and does not throw, so callers have to check the result.
    EXPECT_EQ(catalogue.FindUnit("house-banner"), nullptr);
}

namespace {
// One row of the table. Name becomes the end of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BrokenCatalogue {
    const char* Name;
    const char* Text;
    // Only a piece of the message, so the words around it may change without breaking the test.
    const char* Fragment;
};
// Adds nothing of its own; TEST_P needs a fixture that carries the parameter.
class BrokenCatalogueTest : public testing::TestWithParam<BrokenCatalogue> {};

}  // namespace

TEST_P(BrokenCatalogueTest, IsRefusedNamingTheFault) {
    try {
        HouseAdCatalogue::Parse(GetParam().Text);
        // Reached only when Parse accepts the document. An exception of another type is not caught
        // below, and gtest then reports it as a failure.
        FAIL() << "accepted";
    } catch (const engine::Error& error) {
        // Prints the whole message when the fragment is not in it, so the real wording can be
        // seen.
        EXPECT_NE(std::string(error.what()).find(GetParam().Fragment), std::string::npos) << error.what();
    }
}

// Messages count creatives and units from 1: in DuplicateCreative the second entry repeats "a", so
// the text says "creative 2". UnitNamesAMissingCreative lists "a", which exists, before "b", which
// does not, so the message has to name the right one. DuplicateUnit gives the two units different
// formats, which shows that an id must be unique across formats. A title may be one text or a
// table by language: the table needs "en", and an empty translation is refused even when "en" is
// there. The last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenCatalogueTest,
    testing::Values(
        BrokenCatalogue{"NotJson", "{", "not valid JSON"},
        BrokenCatalogue{"NotAnObject", "[]", "not a JSON object"},
        BrokenCatalogue{"NoUnits", R"({"Creatives": []})", "root has no \"Units\""},
        BrokenCatalogue{"CreativeWithoutPicture", R"({"Creatives": [{"Id": "a", "Title": "A"}], "Units": []})",
                        "creative 1 has no \"Picture\""},
        BrokenCatalogue{"EmptyTitle", R"({"Creatives": [{"Id": "a", "Title": "", "Picture": "p"}], "Units": []})",
                        "creative 1 \"Title\" is \"\", not a text"},
        BrokenCatalogue{"TitleWithoutEnglish",
                        R"({"Creatives": [{"Id": "a", "Title": {"de": "A"}, "Picture": "p"}], "Units": []})",
                        "creative 1 \"Title\" has no English (\"en\") text"},
        BrokenCatalogue{"EmptyTranslation",
                        R"({"Creatives": [{"Id": "a", "Title": {"en": "A", "ru": ""}, "Picture": "p"}], "Units": []})",
                        "\"Title\" in \"ru\" is \"\", not a text"},
        BrokenCatalogue{"WaitTooLong",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "p", "CloseAfterSeconds": 600}],
                            "Units": []})",
                        "\"CloseAfterSeconds\" is 600"},
        BrokenCatalogue{"DuplicateCreative",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "p"},
                                          {"Id": "a", "Title": "B", "Picture": "q"}], "Units": []})",
                        "creative 2 repeats the id \"a\""},
        BrokenCatalogue{"UnknownFormat",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "A/a.jpg"}],
                            "Units": [{"Id": "u", "Format": "Banner", "Creatives": ["a"]}]})",
                        "\"Format\" is \"Banner\""},
        BrokenCatalogue{"UnitNamesAMissingCreative",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "A/a.jpg"}],
                            "Units": [{"Id": "u", "Format": "Rewarded", "Creatives": ["a", "b"]}]})",
                        "unit 1 names the creative \"b\", which is not in \"Creatives\""},
        BrokenCatalogue{"UnitWithoutCreatives",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "A/a.jpg"}],
                            "Units": [{"Id": "u", "Format": "Rewarded", "Creatives": []}]})",
                        "unit 1 has no creatives"},
        BrokenCatalogue{"DuplicateUnit",
                        R"({"Creatives": [{"Id": "a", "Title": "A", "Picture": "A/a.jpg"}],
                            "Units": [{"Id": "u", "Format": "Rewarded", "Creatives": ["a"]},
                                      {"Id": "u", "Format": "Interstitial", "Creatives": ["a"]}]})",
                        "unit 2 repeats the id \"u\""}),
    [](const testing::TestParamInfo<BrokenCatalogue>& testCase) { return testCase.param.Name; });
