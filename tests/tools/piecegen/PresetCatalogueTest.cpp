/*
 * Compares the shipped preset list with what the catalogue builder produces and with the set of
 * possible patterns. A preset stands for its authored pattern plus the quarter turns up to and
 * including its Rotation, and the tests expand presets that way before comparing. Shipped data
 * comes from the generated resources, so a change to the builder shows here as a mismatch until
 * they are generated again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/runtime/Resources.h"
#include "tests/tools/piecegen/GeneratedPieces.h"
#include "tools/piecegen/PresetCatalogue.h"

namespace tessera::tools {
namespace {

using test::LoadShippedPresets;

TEST(PresetCatalogueTest, ShippedPresetsCoverAll81PatternsExactlyOnce) {
    const auto presets = LoadShippedPresets();
    std::set<int> patterns;
    int shapes = 0;
    for (const auto& preset : presets) {
        for (int r = 0; r <= preset.Rotation; ++r) {
            ++shapes;
            // Insert reports false when the index is already there, so a repeat is named at once.
            // With no repeats, 81 distinct indices out of 3 to the power 4 possible ones mean that
            // no pattern is left out.
            EXPECT_TRUE(patterns.insert(preset.Pattern.Rotated(r).Index()).second)
                << preset.Id << " at rotation " << r << " repeats pattern "
                << preset.Pattern.Rotated(r).Code();
        }
    }
    EXPECT_EQ(shapes, 81);
    EXPECT_EQ(patterns.size(), 81u);
}

TEST(PresetCatalogueTest, TheNoConnectorPresetComesFirstAsAuthored) {
    const auto presets = LoadShippedPresets();
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(presets.front().Id, "nnnn");
    EXPECT_EQ(presets.front().Mesh, "nnnn");
    EXPECT_EQ(presets.front().Rotation, 0);
    EXPECT_EQ(presets.front().Pattern, PiecePattern::FromCode("nnnn"));
}

TEST(PresetCatalogueTest, EveryPresetHasItsMeshAndIsNamedByItsPattern) {
    std::set<std::string> ids;
    for (const auto& preset : LoadShippedPresets()) {
        EXPECT_TRUE(ids.insert(preset.Id).second) << preset.Id;
        EXPECT_EQ(preset.Id, preset.Pattern.Code());
        // Looks the mesh up by name and extension list through the resource finder, then as a
        // plain file in the generated tree, so both routes have to lead to it.
        EXPECT_TRUE(engine::Resources::Find("Meshes/Puzzle/" + preset.Mesh, {".obj"})) << preset.Mesh;
        EXPECT_TRUE(std::filesystem::is_regular_file(test::GeneratedResources() / "Meshes" / "Puzzle" /
                                                     (preset.Mesh + ".obj")));
    }
}

TEST(PresetCatalogueTest, RotationStopsBeforeASymmetricPatternRepeats) {
    struct Case {
        const char* Code;
        int Rotation;
    };
    // Rotation is one less than the number of quarter turns that bring the pattern back to itself:
    // "nnnn" returns after one turn and gets 0, "inin" after two and gets 1, "nnio" after four and
    // gets 3.
    const std::vector<Case> cases{{"nnnn", 0}, {"iiii", 0}, {"oooo", 0}, {"inin", 1},
                                  {"ioio", 1}, {"onon", 1}, {"iiio", 3}, {"nnio", 3}};
    const auto presets = PresetCatalogue::Build();
    for (const auto& c : cases) {
        const PiecePattern pattern = PiecePattern::FromCode(c.Code);
        bool found = false;
        for (const auto& preset : presets) {
            // The catalogue may hold the pattern under another turn, "nini" for "inin" for
            // instance, so each turn of a preset is compared.
            for (int r = 0; r <= preset.Rotation; ++r) {
                if (preset.Pattern.Rotated(r) == pattern) {
                    found = true;
                    EXPECT_EQ(preset.Rotation, c.Rotation) << c.Code << " comes from " << preset.Id;
                }
            }
        }
        EXPECT_TRUE(found) << c.Code;
    }
}

// Compares the text itself, so preset order, field order and whitespace count as well as the
// values.
TEST(PresetCatalogueTest, ShippedFileIsWhatTheToolWrites) {
    const auto shipped = engine::ReadFile(test::GeneratedResources() / "Balance" / "PuzzleItems.json");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(*shipped, PresetCatalogue::ToJson(PresetCatalogue::Build()));
}

TEST(PresetCatalogueTest, JsonWritesConnectorsByNameWithTheDesignDataFields) {
    const auto json =
        nlohmann::json::parse(PresetCatalogue::ToJson({{"nnio", "nnio", PiecePattern::FromCode("nnio"), 3}}));
    ASSERT_EQ(json.size(), 1u);
    // Both sides are parsed, so field order and whitespace do not matter here, only names and
    // values.
    EXPECT_EQ(json[0], nlohmann::json::parse(
                           R"({"Id":"nnio","Mesh":"nnio","Up":"None","Left":"None","Down":"In","Right":"Out",
                               "Rotation":3})"));
}

}  // namespace
}  // namespace tessera::tools
