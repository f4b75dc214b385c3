/*
 * Checks how the piece catalogue is built from presets and searched by connector pattern. Each
 * test hands a kernel fixture its presets, or none for the shipped catalogue, and Start expands
 * them into rotated types, loads their meshes and measures the cell from the piece without
 * connectors. Lookups then go by the four sides in the order Up, Left, Down, Right. The failure
 * cases separate errors that stop the start, such as a repeated pattern or a cell that cannot be
 * measured, from a missing mesh that only leaves one shape without its mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

namespace tessera::puzzle::tests {
namespace {

const PuzzleItemConnectors AllNone{C::None, C::None, C::None, C::None};

// Puts the piece without connectors in front, because the catalogue cannot start without it. The
// presets under test therefore begin at index 1 of the resulting types.
std::vector<core::PuzzleItemTypePresetDef> WithNoConnectorPiece(
    const std::vector<core::PuzzleItemTypePresetDef>& presets) {
    std::vector<core::PuzzleItemTypePresetDef> withNone{Preset("nnnn", "nnnn", AllNone, 0)};
    withNone.insert(withNone.end(), presets.begin(), presets.end());
    return withNone;
}

// The last preset argument is the highest rotation, not a count: 3 gives four types, 0 gives one
// and -1 gives none. With the piece put in front that makes 1 + 4 + 1 + 0 = 6.
TEST(PuzzleItemServiceTest, PresetsExpandIntoTheirRotationsInOrder) {
    const PuzzleItemConnectors authored{C::In, C::In, C::In, C::Out};
    PuzzleKernelFixture fixture(WithNoConnectorPiece(
        {Preset("four", "iiio", authored, 3), Preset("one", "iiii", {C::In, C::In, C::In, C::In}, 0),
         Preset("none", "oooo", {C::Out, C::Out, C::Out, C::Out}, -1)}));
    auto& service = fixture.Start();
    const auto& types = service.PuzzleItemTypes();
    ASSERT_EQ(types.size(), 6u);
    // Turned along with the loop, so each type is compared with the authored pattern after r
    // quarter turns, and the lookup must return that very catalogue entry and not an equal copy.
    PuzzleItemConnectors turned = authored;
    for (int r = 0; r < 4; ++r) {
        const PuzzleItemType& type = types[static_cast<std::size_t>(r) + 1];
        EXPECT_EQ(type.Def().Id, "four");
        EXPECT_EQ(type.Rotation(), r);
        EXPECT_EQ(type.Connectors(), turned);
        EXPECT_EQ(&service.GetItemTypeByConnection(turned), &type);
        turned = turned.Rotate();
    }
    EXPECT_EQ(types[5].Key(), (PuzzleItemTypeKey{"one", 0}));
    // Every rotation shares the preset's one mesh.
    EXPECT_NE(types[1].Mesh(), nullptr);
    EXPECT_EQ(types[1].Mesh(), types[4].Mesh());
    EXPECT_EQ(types[1].MeshHandle().Path(), "Meshes/Puzzle/iiio");
}

TEST(PuzzleItemServiceTest, RotatedPatternLooksUpThePresetWithItsQuarterTurns) {
    PuzzleKernelFixture fixture(
        WithNoConnectorPiece({Preset("corner", "iinn", {C::None, C::None, C::In, C::Out}, 3)}));
    auto& service = fixture.Start();
    // A quarter turn moves Right to Up, Up to Left, Left to Down and Down to Right. The authored
    // None, None, In, Out becomes Out, None, None, In after one turn, hence the key with rotation
    // 1.
    const PuzzleItemType& type = service.GetItemTypeByConnection({C::Out, C::None, C::None, C::In});
    EXPECT_EQ(type.Key(), (PuzzleItemTypeKey{"corner", 1}));
    EXPECT_EQ(type.Connectors(), (PuzzleItemConnectors{C::Out, C::None, C::None, C::In}));
}

TEST(PuzzleItemServiceTest, TwoShapesWithOnePatternFailAndLeaveNoCellSize) {
    // "a" turned once is (Up Out, Left In, Down In, Right In), which "b" authors as well.
    PuzzleKernelFixture fixture(
        WithNoConnectorPiece({Preset("a", "iiio", {C::In, C::In, C::In, C::Out}, 3),
                              Preset("b", "iiio", {C::Out, C::In, C::In, C::In}, 0)}));
    EXPECT_THROW(fixture.Start(), engine::DuplicateKeyError);
    // The duplicate is found before the cell is measured, so the size is still zero after the
    // failed start.
    EXPECT_EQ(fixture.Items->PuzzleCeilWordSize2(), engine::Vector2(0.0f));
}

TEST(PuzzleItemServiceTest, MissingPatternIsAnErrorNotAnEmptyResult) {
    PuzzleKernelFixture fixture(WithNoConnectorPiece({}));
    auto& service = fixture.Start();
    try {
        service.GetItemTypeByConnection({C::In, C::Out, C::None, C::In});
        FAIL() << "no error";
    } catch (const engine::KeyNotFoundError& error) {
        // The message names all four sides, so a gap in the catalogue can be traced to the exact
        // pattern.
        EXPECT_NE(std::string(error.what()).find("Up: In, Left: Out, Down: None, Right: In"),
                  std::string::npos);
    }
}

TEST(PuzzleItemServiceTest, WithoutTheNoConnectorPresetThereIsNoMatchingElement) {
    PuzzleKernelFixture fixture(std::vector{Preset("iiii", "iiii", {C::In, C::In, C::In, C::In}, 0)});
    try {
        fixture.Start();
        FAIL() << "no error";
    } catch (const engine::MissingObjectError&) {
        FAIL() << "wrong kind";
    } catch (const engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find("no matching element"), std::string::npos);
    }
}

TEST(PuzzleItemServiceTest, MeshThatCannotBeLoadedLeavesTheShapeWithoutAMesh) {
    engine::LogCapture log;
    PuzzleKernelFixture fixture(
        WithNoConnectorPiece({Preset("lost", "no-such-mesh", {C::In, C::In, C::In, C::In}, 0)}));
    auto& service = fixture.Start();
    // The type stays in the catalogue with a null mesh, so code that draws a piece has to allow
    // for that. The piece at index 0 loads as usual.
    EXPECT_EQ(service.PuzzleItemTypes()[1].Mesh(), nullptr);
    EXPECT_NE(service.PuzzleItemTypes()[0].Mesh(), nullptr);
}

TEST(PuzzleItemServiceTest, NoConnectorMeshThatCannotBeLoadedFailsTheMeasure) {
    // The same unknown mesh as in the test before, but on the piece the cell is measured from:
    // there is nothing to measure, so the start fails.
    PuzzleKernelFixture fixture(std::vector{Preset("nnnn", "no-such-mesh", AllNone, 0)});
    EXPECT_THROW(fixture.Start(), engine::MissingObjectError);
}

// The shipped "nnnn" mesh lies face-up in its own x-z plane; the catalogue measures it as the
// board shows it: 2 x 2 in the board's x and y, its thickness in z.
TEST(PuzzleItemServiceTest, ShippedCellMeasuresTwoByTwoOnTheBoardAndIsThin) {
    // Without presets the fixture starts with the shipped catalogue.
    PuzzleKernelFixture fixture;
    auto& service = fixture.Start();
    EXPECT_EQ(service.PuzzleCeilWordSize2(), engine::Vector2(2.0f, 2.0f));
    const engine::Vector3 size3 = service.PuzzleCeilWordSize3();
    EXPECT_EQ(size3.x, 2.0f);
    EXPECT_EQ(size3.y, 2.0f);
    EXPECT_GT(size3.z, 0.0f);
    EXPECT_LT(size3.z, 0.08f);
    const engine::Bounds raw = service.PuzzleItemTypes()[0].Mesh()->GetBounds();
    EXPECT_NEAR(raw.Size().y, size3.z, 1e-6);  // the mesh's own y is the board's depth
}

TEST(PuzzleItemServiceTest, ShippedCatalogueHasEveryPatternOnceEachWithAMesh) {
    PuzzleKernelFixture fixture;
    auto& service = fixture.Start();
    const C values[] = {C::In, C::Out, C::None};
    int patterns = 0;
    // Holds addresses, so 81 entries mean that no two patterns share a type. As the catalogue also
    // has 81 types, none is left that no pattern reaches. The 81 is three values on each of four
    // sides, 3 * 3 * 3 * 3.
    std::set<const PuzzleItemType*> seen;
    for (C up : values) {
        for (C left : values) {
            for (C down : values) {
                for (C right : values) {
                    // 1-wide, 1-high and 1x1 grids included, every combination can occur.
                    const PuzzleItemConnectors pattern{up, left, down, right};
                    const PuzzleItemType& type = service.GetItemTypeByConnection(pattern);
                    EXPECT_EQ(type.Connectors(), pattern);
                    EXPECT_NE(type.Mesh(), nullptr) << pattern.ToString();
                    seen.insert(&type);
                    ++patterns;
                }
            }
        }
    }
    EXPECT_EQ(patterns, 81);
    EXPECT_EQ(seen.size(), 81u);
    EXPECT_EQ(service.PuzzleItemTypes().size(), 81u);
}

}  // namespace
}  // namespace tessera::puzzle::tests
