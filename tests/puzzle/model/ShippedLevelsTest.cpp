// The shipped categories and levels against the shipped shapes and the content pack's pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/save/JsonCodec.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "levels/LevelModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

namespace tessera::puzzle::tests {
namespace {

// Builds each shipped level at three difficulties and holds the level and category tables to the
// rules their data must keep: grid sizes, picture names, unique ids. The tests share no state,
// since each makes its own PuzzleKernelFixture and reads the definitions from its Balance. The
// first also calls Start before it generates puzzles and looks up the mesh for each piece key; the
// other two compare plain data.
TEST(ShippedLevelsTest, EveryLevelAtEveryDifficultyGeneratesWithoutAMissingPattern) {
    PuzzleKernelFixture fixture;
    fixture.Start();
    ASSERT_TRUE(fixture.Balance.Levels);
    ASSERT_FALSE(fixture.Balance.Levels->empty());
    for (const core::LevelDef& def : *fixture.Balance.Levels) {
        // The level model is given this state's address, so the state is declared first and
        // outlives it.
        core::LevelState state{def.Id, false, false};
        levels::LevelModel level(def, &state);
        for (Difficult difficult : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
            for (std::uint64_t seed = 1; seed <= 3; ++seed) {
                // Seeding before each build makes a failing one repeatable. The trace names the
                // level and difficulty but not the seed.
                engine::Random::Seed(seed);
                SCOPED_TRACE(def.Id + " difficulty " + std::to_string(static_cast<int>(difficult)));
                try {
                    const PuzzleModel built(level, difficult);
                    const auto size = PuzzleModel::SizeOf(def, difficult);
                    EXPECT_EQ(built.Struct.ItemPresets->size(), static_cast<std::size_t>(size.x * size.y));
                    for (const auto& item : *built.Struct.ItemPresets) {
                        EXPECT_NE(fixture.TypeOf(item.PuzzleKey).Mesh(), nullptr);
                    }
                } catch (const engine::Error& error) {
                    // The error becomes a recorded failure instead of ending the test, so the
                    // remaining seeds, difficulties and levels are still tried.
                    ADD_FAILURE() << error.what();
                }
            }
        }
    }
}

// Landscape pictures on a landscape screen: more columns than rows, growing with difficulty.
TEST(ShippedLevelsTest, GridSizesSuitALandscapeScreen) {
    PuzzleKernelFixture fixture;
    for (const core::LevelDef& def : *fixture.Balance.Levels) {
        SCOPED_TRACE(def.Id);
        const auto easy = def.SizeEasy();
        const auto medium = def.SizeMedium();
        const auto hard = def.SizeHard();
        // 4x3 passes both this and the next check; 4x4 passes here but fails there, being square.
        EXPECT_TRUE(easy.x >= 4 && easy.x <= 6 && easy.y >= 3 && easy.y <= 4);
        EXPECT_GT(easy.x, easy.y);
        // The cell count must grow, not each side: 5x4 to 7x3 would pass, as 20 becomes 21.
        EXPECT_GT(medium.x * medium.y, easy.x * easy.y);
        EXPECT_GT(hard.x * hard.y, medium.x * medium.y);
        EXPECT_GT(medium.x, medium.y);
        EXPECT_GT(hard.x, hard.y);
    }
}

// Every level's picture is one the content pack puts in the bucket, under the level's category.
TEST(ShippedLevelsTest, LevelsNameThePicturesOfTheContentPack) {
    PuzzleKernelFixture fixture;
    const auto text = engine::ReadFile(std::filesystem::path(TESSERA_SOURCE_DIR) / "content/pictures.json");
    ASSERT_TRUE(text);
    const core::Json pack = core::ParseJson(*text);
    std::map<std::string, std::set<std::string>> pictures;
    // The map sorts its keys, so the pack's own category order is kept separately for the
    // comparison below.
    std::vector<std::string> packOrder;
    for (const auto& category : pack.at("Categories")) {
        packOrder.push_back(category.at("Category").get<std::string>());
        for (const auto& picture : category.at("Pictures")) {
            pictures[packOrder.back()].insert(picture.at("Image").get<std::string>());
        }
    }
    std::vector<std::string> categories;
    for (const auto& def : *fixture.Balance.Category) {
        categories.push_back(def.Category);
    }
    EXPECT_EQ(categories, packOrder);
    EXPECT_GE(categories.size(), 4u);

    std::map<std::string, std::set<int>> indexes;
    std::set<std::string> ids;
    for (const core::LevelDef& def : *fixture.Balance.Levels) {
        SCOPED_TRACE(def.Id);
        // A category the pack lacks gets an empty set from operator[], so the check fails without
        // throwing.
        EXPECT_TRUE(pictures[def.Category].contains(def.Image));
        EXPECT_TRUE(ids.insert(def.Id).second);
        // Indexes may repeat between categories but not within one, whereas ids are unique over
        // all levels.
        EXPECT_TRUE(indexes[def.Category].insert(def.Index).second);
    }
    for (const auto& category : categories) {
        EXPECT_GE(indexes[category].size(), 8u) << category;
    }
}

}  // namespace
}  // namespace tessera::puzzle::tests
