/*
 * Loads PuzzleBalance from small fixture files, from altered copies of them and from the shipped
 * resources, and checks the values read as well as the errors raised. A test first points
 * Resources at a root folder, then calls Initialize or Load, then reads the lists. To try a
 * missing or broken list, RootWithout builds a scratch copy lacking that file, and the test may
 * write its own in its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/balance/PuzzleBalance.h"
#include "core/save/JsonCodec.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::core {
namespace {

namespace fs = std::filesystem;
using puzzle::PuzzleConnector;

// Used as a resource root, so the files sit in a Balance folder below it, just as the shipped ones
// do under resources.
const fs::path Fixtures = fs::path(TESSERA_SOURCE_DIR) / "tests/core/balance/fixtures";

class PuzzleBalanceTest : public ::testing::Test {
protected:
    // The roots are set through a static call and would outlast the test. The destructor clears
    // them even after a failed assertion, and its body runs before _scratch is destroyed, so they
    // do not point at a removed folder.
    ~PuzzleBalanceTest() override { engine::Resources::SetRoots({}); }

    // A resource root holding the fixture files except the named ones.
    fs::path RootWithout(std::initializer_list<const char*> left) {
        // Can be called once per test: copy_file throws when the target already exists, and
        // _scratch is new only for each test.
        fs::create_directories(_scratch.Path() / "Balance");
        for (const auto& entry : fs::directory_iterator(Fixtures / "Balance")) {
            bool keep = true;
            for (const char* name : left) {
                // The stem is the file name without its extension, so "Category" leaves out
                // Category.json. One match among the names is enough to drop the file.
                keep = keep && entry.path().stem() != name;
            }
            if (keep) {
                fs::copy_file(entry.path(), _scratch.Path() / "Balance" / entry.path().filename());
            }
        }
        return _scratch.Path();
    }

private:
    tests::ScratchDirectory _scratch;
};

TEST_F(PuzzleBalanceTest, LoadsEveryListInResourceOrder) {
    engine::Resources::SetRoots({Fixtures});
    PuzzleBalance balance;
    EXPECT_FALSE(balance.Levels.has_value());
    balance.Initialize();
    // Has to be fatal, since the lines below dereference all four lists.
    ASSERT_TRUE(balance.PuzzleItems && balance.Levels && balance.Category && balance.Localization());
    EXPECT_EQ(balance.PuzzleItems->size(), 2u);
    EXPECT_EQ(balance.PuzzleItems->at(1).Rotation, 2);
    EXPECT_EQ(balance.Levels->at(0).Id, "city-1");
    EXPECT_EQ(balance.Levels->at(1).Id, "sea-1");
    EXPECT_EQ(balance.Category->at(0).Category, "City");
    EXPECT_EQ(balance.Category->at(1).Category, "Sea");
    EXPECT_EQ(balance.Localization()->at(0).Russian, "Играть");
    EXPECT_EQ(balance.Localization()->at(0).French, "");
}

TEST_F(PuzzleBalanceTest, ConnectorsReadFromNamesAndNumbersAlike) {
    engine::Resources::SetRoots({Fixtures});
    PuzzleBalance balance;
    balance.Load();
    const auto& preset = balance.PuzzleItems->at(0);
    EXPECT_EQ(preset.Up, PuzzleConnector::Out);
    EXPECT_EQ(preset.Left, PuzzleConnector::Out);
    EXPECT_EQ(preset.Down, PuzzleConnector::None);
    EXPECT_EQ(preset.Right, PuzzleConnector::In);
    const puzzle::PuzzleItemConnectors expected{PuzzleConnector::Out, PuzzleConnector::Out,
                                                PuzzleConnector::None, PuzzleConnector::In};
    // GetConnections must bundle the same four values that were checked one by one above.
    EXPECT_EQ(preset.GetConnections(), expected);
}

TEST_F(PuzzleBalanceTest, LevelSizesComeFromTheirFieldsAndExtraMembersAreIgnored) {
    engine::Resources::SetRoots({Fixtures});
    PuzzleBalance balance;
    balance.Load();
    const LevelDef& level = balance.Levels->at(0);
    EXPECT_EQ(level.SizeEasy(), engine::Vector2Int(4, 3));
    EXPECT_EQ(level.SizeMedium(), engine::Vector2Int(6, 4));
    EXPECT_EQ(level.SizeHard(), engine::Vector2Int(8, 6));
    // A level whose hard size is 0 by 0 loads without an error, so code that uses the size cannot
    // count on it being positive.
    EXPECT_EQ(balance.Levels->at(1).SizeHard(), engine::Vector2Int(0, 0));
}

TEST_F(PuzzleBalanceTest, AMissingResourceStopsTheLoadThereWithItsPath) {
    // Lists are loaded in the order PuzzleItems, Levels, Category, Localization. Leaving out the
    // third shows that the first two stay filled while the missing one and the one after it remain
    // unset, so a failed load leaves the object partly loaded.
    engine::Resources::SetRoots({RootWithout({"Category"})});
    PuzzleBalance balance;
    try {
        balance.Initialize();
        FAIL() << "loaded without Category";
    } catch (const engine::AssetNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Can't load assetBalance/Category");
    }
    EXPECT_TRUE(balance.PuzzleItems.has_value());
    EXPECT_TRUE(balance.Levels.has_value());
    EXPECT_FALSE(balance.Category.has_value());
    // Localization() hands out a pointer, which is null until the texts are loaded; the other
    // lists are optionals.
    EXPECT_EQ(balance.Localization(), nullptr);
}

TEST_F(PuzzleBalanceTest, ABrokenResourceIsAnErrorNamingItsPath) {
    const fs::path root = RootWithout({"Levels"});
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load. The first entry is sound and the second is not, hence [1] in the expected message.
    std::ofstream(root / "Balance/Levels.json") << R"([{"Id":"a"},{"Id":"b","SizeX":"wide"}])";
    engine::Resources::SetRoots({root});
    PuzzleBalance balance;
    try {
        balance.Load();
        FAIL() << "accepted";
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), "Balance/Levels [1].SizeX: expected an integer, found a string");
    }
    // The sound first entry is not kept: the list stays unset unless all of it can be read.
    EXPECT_FALSE(balance.Levels.has_value());
}

TEST_F(PuzzleBalanceTest, TheShippedTextsAndListsLoad) {
    // PuzzleItems is made by the build's mesh tool; the authored ones must parse as they ship.
    engine::Resources::SetRoots({Fixtures / "none", fs::path(TESSERA_SOURCE_DIR) / "resources"});
    // Asserts that each text is there before the optionals are dereferenced below.
    for (const char* name : {"Levels", "Category", "Localization"}) {
        ASSERT_TRUE(engine::Resources::TryLoadText(std::string("Balance/") + name)) << name;
    }
    std::vector<LocalizationDef> texts;
    FromJson(ParseJson(*engine::Resources::TryLoadText("Balance/Localization")), texts);
    // Levels and categories are only parsed: a read error thrown here fails the test, but an empty
    // list would pass.
    std::vector<LevelDef> levels;
    FromJson(ParseJson(*engine::Resources::TryLoadText("Balance/Levels")), levels);
    std::vector<CategoryDef> categories;
    FromJson(ParseJson(*engine::Resources::TryLoadText("Balance/Category")), categories);
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) {
        for (const std::string* language :
             {&text.English, &text.French, &text.Italian, &text.German, &text.Spanish,
              &text.ChineseSimplified, &text.Russian, &text.Japanese, &text.Polish, &text.Turkish}) {
            EXPECT_FALSE(language->empty()) << text.Id;
        }
    }
}

}  // namespace
}  // namespace tessera::core
