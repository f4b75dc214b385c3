/*
 * Checks that the enumeration helpers return values and names in matching ascending order, and, at
 * compile time, that they accept only enumerations that have been described.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/utils/EnumUtils.h"

using namespace tessera::core;

namespace sides {
enum class Orientation { Up = 0, Left = 1, Down = 2, Right = 3 };
TESSERA_DESCRIBE_ENUM(Orientation, Up, Left, Down, Right)

enum class Offset : std::int8_t { Below = -5, Level = 0, Above = 7 };
// A signed type with a negative member: compared as unsigned bytes, -5 would be 251 and Below
// would wrongly come after Above.
TESSERA_DESCRIBE_ENUM(Offset, Below, Level, Above)

struct Piece {
    enum Kind : unsigned { Corner = 1, Edge = 4, Inner = 9 };
};
// An unscoped enumeration nested in a struct is described from outside, by its qualified name, and
// its numbers have gaps.
TESSERA_DESCRIBE_ENUM(Piece::Kind, Corner, Edge, Inner)

enum class Undescribed { A, B };
}  // namespace sides

// Gives false only if GetValues rejects the type in its declaration; an error inside its body
// would stop the build instead.
template <class T>
concept HasValues = requires {
    EnumUtils::GetValues<T>();
};

static_assert(HasValues<sides::Orientation>);
static_assert(HasValues<sides::Piece::Kind>);
static_assert(!HasValues<sides::Undescribed>, "GetValues of an enumeration without a list must not compile");
static_assert(!HasValues<int>);

TEST(EnumUtilsTest, ValuesComeInAscendingOrderOfValue) {
    using sides::Orientation;
    EXPECT_EQ(EnumUtils::GetValues<Orientation>(),
              (std::vector<Orientation>{Orientation::Up, Orientation::Left, Orientation::Down,
                                        Orientation::Right}));
    EXPECT_EQ(EnumUtils::GetValues<sides::Offset>(),
              (std::vector<sides::Offset>{sides::Offset::Below, sides::Offset::Level, sides::Offset::Above}));
    EXPECT_EQ(
        EnumUtils::GetValues<sides::Piece::Kind>(),
        (std::vector<sides::Piece::Kind>{sides::Piece::Corner, sides::Piece::Edge, sides::Piece::Inner}));
}

TEST(EnumUtilsTest, NamesComeInTheSameOrder) {
    EXPECT_EQ(EnumUtils::GetNamesValues<sides::Orientation>(),
              (std::vector<std::string>{"Up", "Left", "Down", "Right"}));
    EXPECT_EQ(EnumUtils::GetNamesValues<sides::Offset>(),
              (std::vector<std::string>{"Below", "Level", "Above"}));
    EXPECT_EQ(EnumUtils::GetNamesValues<sides::Piece::Kind>(),
              (std::vector<std::string>{"Corner", "Edge", "Inner"}));
}
