/*
 * Pins down how a pattern of four connectors turns, numbers itself and converts to and from its
 * code. Constructor arguments and code letters both run up, left, down, right.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/piecegen/PiecePattern.h"

namespace tessera::tools {
namespace {

// Up's Out moves to left, left's In to down, down's None to right, and right's In wraps round to
// up.
TEST(PiecePatternTest, RotateMovesEachConnectorOneSideForward) {
    const PiecePattern authored(Connector::Out, Connector::In, Connector::None, Connector::In);
    EXPECT_EQ(authored.Rotate(), PiecePattern(Connector::In, Connector::Out, Connector::In, Connector::None));
}

TEST(PiecePatternTest, FourQuarterTurnsGiveBackEveryPattern) {
    for (int index = 0; index < 81; ++index) {
        PiecePattern pattern;
        int rest = index;
        // Index reads the sides as base 3 digits with right the lowest, so up weighs 27. For index
        // 5 right gets 5 % 3 = 2, down gets 1 and the others 0.
        for (Side side : {Side::Right, Side::Down, Side::Left, Side::Up}) {
            pattern.Set(side, static_cast<Connector>(rest % 3));
            rest /= 3;
        }
        EXPECT_EQ(pattern.Index(), index);
        EXPECT_EQ(pattern.Rotated(4), pattern) << pattern.Code();
        EXPECT_EQ(pattern.Rotated(3), pattern.Rotate().Rotate().Rotate()) << pattern.Code();
    }
}

TEST(PiecePatternTest, CodeNamesTheSidesInOrderUpLeftDownRight) {
    const PiecePattern pattern = PiecePattern::FromCode("nnio");
    EXPECT_EQ(pattern, PiecePattern(Connector::None, Connector::None, Connector::In, Connector::Out));
    EXPECT_EQ(pattern.Code(), "nnio");
    EXPECT_EQ(pattern.Rotate().Code(), "onni");
}

TEST(PiecePatternTest, BadCodesAreRefused) {
    for (const char* code : {"", "nnn", "nnnnn", "nnxn", "NNNN"}) {
        EXPECT_THROW(PiecePattern::FromCode(code), std::invalid_argument) << code;
    }
}

}  // namespace
}  // namespace tessera::tools
