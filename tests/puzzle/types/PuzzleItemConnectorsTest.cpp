/*
 * Checks the value types that describe a piece's four sides and the connector on each. Sides can
 * be flipped and turned into grid steps, connectors can be flipped between In and Out, and a set
 * of four can be read, changed, rotated, hashed and printed. The four values are written in the
 * order Up, Left, Down, Right throughout, and rotation, hash and text all depend on that order.
 * Values outside an enumeration must raise an error that names the parameter and the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Errors.h"
#include "puzzle/types/Orientation2DUtils.h"
#include "puzzle/types/PuzzleConnectionUtils.h"
#include "puzzle/types/PuzzleItemConnectors.h"

using namespace tessera::puzzle;
using tessera::engine::ArgumentOutOfRangeError;
using C = PuzzleConnector;

namespace {
constexpr Orientation2D kSides[] = {Orientation2D::Up, Orientation2D::Left, Orientation2D::Down,
                                    Orientation2D::Right};

// Turns the error into "name=value" text so that one comparison covers both parts. An exception of
// another type is not caught and fails the test.
std::string ParameterOf(auto&& call) {
    try {
        call();
    } catch (const ArgumentOutOfRangeError& error) {
        return error.ParameterName() + "=" + error.Value();
    }
    return "no error";
}
}  // namespace

TEST(Orientation2DUtilsTest, FlipTwiceIsIdentityAndShiftsCancel) {
    for (Orientation2D side : kSides) {
        EXPECT_EQ(Orientation2DUtils::Flip(Orientation2DUtils::Flip(side)), side);
        EXPECT_EQ(Orientation2DUtils::Shift(side) + Orientation2DUtils::Shift(Orientation2DUtils::Flip(side)),
                  tessera::engine::Vector2Int(0, 0));
    }
    // The cancelling check above would also pass with every sign reversed, so two fixed steps
    // settle that Up is +y and Left is -x.
    EXPECT_EQ(Orientation2DUtils::Shift(Orientation2D::Up), tessera::engine::Vector2Int(0, 1));
    EXPECT_EQ(Orientation2DUtils::Shift(Orientation2D::Left), tessera::engine::Vector2Int(-1, 0));
}

TEST(Orientation2DUtilsTest, SideOutsideTheEnumerationFailsNamingTheParameter) {
    const auto bad = static_cast<Orientation2D>(4);
    EXPECT_EQ(ParameterOf([&] { Orientation2DUtils::Shift(bad); }), "direction=4");
    // The name in the error is the one each method uses: "direction" for Shift, "orientation" for
    // Flip, Get and Set.
    EXPECT_EQ(ParameterOf([&] { Orientation2DUtils::Flip(bad); }), "orientation=4");
    PuzzleItemConnectors connectors;
    EXPECT_EQ(ParameterOf([&] { connectors.Get(bad); }), "orientation=4");
    EXPECT_EQ(ParameterOf([&] { connectors.Set(static_cast<Orientation2D>(-1), C::In); }), "orientation=-1");
}

TEST(PuzzleConnectionUtilsTest, FlipSwapsInAndOutAndRefusesNone) {
    EXPECT_EQ(PuzzleConnectionUtils::Flip(C::In), C::Out);
    EXPECT_EQ(PuzzleConnectionUtils::Flip(C::Out), C::In);
    // None has no opposite, so it is refused like an unknown value; it is reported by name, while
    // 7 has no name and appears as a number.
    EXPECT_EQ(ParameterOf([] { PuzzleConnectionUtils::Flip(C::None); }), "connector=None");
    EXPECT_EQ(ParameterOf([] { PuzzleConnectionUtils::Flip(static_cast<C>(7)); }), "connector=7");
}

TEST(PuzzleItemConnectorsTest, RotateMovesEachConnectorOneSideOn) {
    const PuzzleItemConnectors start{C::Out, C::In, C::None, C::In};
    // Up's Out goes to Left, Left's In to Down, Down's None to Right, and Right's In wraps round
    // to Up.
    EXPECT_EQ(start.Rotate(), (PuzzleItemConnectors{C::In, C::Out, C::In, C::None}));
    EXPECT_EQ(start.Rotate().Rotate().Rotate().Rotate(), start);
    EXPECT_EQ(start, (PuzzleItemConnectors{C::Out, C::In, C::None, C::In}))
        << "Rotate leaves its value alone";
}

TEST(PuzzleItemConnectorsTest, GetAndSetTouchOneSideOnly) {
    PuzzleItemConnectors connectors{C::In, C::In, C::In, C::In};
    connectors.Set(Orientation2D::Down, C::None);
    EXPECT_EQ(connectors, (PuzzleItemConnectors{C::In, C::In, C::None, C::In}));
    EXPECT_EQ(connectors.Get(Orientation2D::Down), C::None);
    EXPECT_EQ(connectors.Get(Orientation2D::Right), C::In);
}

TEST(PuzzleItemConnectorsTest, HashMatchesStoredValues) {
    struct Case {
        PuzzleItemConnectors value;
        std::int32_t hash;
    };
    // The numbers follow from In 0, Out 1, None 2, folding each side in as hash * 397 xor value.
    // For Out, In, None, Out: 1, then 397, then 157609 xor 2 = 157611, then 62571567 xor 1 =
    // 62571566.
    for (const Case& c :
         {Case{{C::In, C::In, C::In, C::In}, 0}, Case{{C::Out, C::In, C::None, C::Out}, 62571566},
          Case{{C::None, C::None, C::None, C::None}, 124827120}}) {
        EXPECT_EQ(c.value.GetHashCode(), c.hash) << c.value.ToString();
    }
}

TEST(PuzzleItemConnectorsTest, ToStringNamesEverySide) {
    EXPECT_EQ((PuzzleItemConnectors{C::In, C::Out, C::None, C::In}).ToString(),
              "Up: In, Left: Out, Down: None, Right: In");
}

TEST(Orientation2DUtilsTest, SidesAreVisitedUpLeftDownRight) {
    std::vector<Orientation2D> sides;
    // Entries must come in the same order as the connector fields, so code that walks the sides
    // meets them as they are stored.
    for (const auto& entry : tessera::engine::EnumDescription<Orientation2D>::Entries()) {
        sides.push_back(entry.Value);
    }
    EXPECT_EQ(sides, (std::vector<Orientation2D>{Orientation2D::Up, Orientation2D::Left, Orientation2D::Down,
                                                 Orientation2D::Right}));
    EXPECT_EQ(tessera::engine::EnumDescription<PuzzleConnector>::NameList(), "In, Out, None");
}
