/*
 * Checks the descriptions that TESSERA_DESCRIBE_ENUM attaches to an enumeration: lookup from name
 * or number to value, and from value back to name. The sample enumerations sit in a namespace of
 * their own, outside the engine's, and cover signed, negative, unsigned and nested cases. What
 * must hold at compile time is a static_assert, so breaking it stops the build rather than failing
 * a test. At run time there are two ways to look up: FromName and FromNumber answer an unknown
 * input with an empty optional, Parse and ParseNumber with an InvalidConversionError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/EnumDescription.h"

namespace weather {
// The gap between 1 and 4 is needed by the tests below, which use 2 as a number inside the range
// that no enumerator has.
enum class Sky : std::int32_t { Clear = 0, Cloudy = 1, Stormy = 4 };
TESSERA_DESCRIBE_ENUM(Sky, Clear, Cloudy, Stormy)

// Values may be negative.
enum class Tide : std::int8_t { Low = -3, Slack = 0, High = 3 };
TESSERA_DESCRIBE_ENUM(Tide, Low, Slack, High)

struct Forecast {
    enum Wind : unsigned { Calm = 1, Breeze = 5, Gale = 9 };
};
// The list stands outside the struct, at namespace scope, and names the enumerators without their
// qualifier.
TESSERA_DESCRIBE_ENUM(Forecast::Wind, Calm, Breeze, Gale)

enum class Unnamed { A, B };
}  // namespace weather

namespace tessera::engine {
namespace {

using weather::Sky;
using weather::Tide;
using Wind = weather::Forecast::Wind;

static_assert(DescribedEnum<Sky>);
static_assert(DescribedEnum<Wind>);
static_assert(!DescribedEnum<weather::Unnamed>, "an enumeration without a list has no description");
static_assert(!DescribedEnum<int>);

// The description is usable at compile time, and a list out of order or with a value twice is
// caught when it is compiled.
static_assert(EnumDescription<Sky>::FromName("Stormy") == Sky::Stormy);
static_assert(EnumDescription<Tide>::NameOf(Tide::Low) == std::string_view("Low"));
// The order is judged by value: Cloudy, Clear gives 1, 0, which descends.
static_assert(!detail::IsStrictlyAscending(detail::MakeEnumEntries<Sky>(std::array{Sky::Cloudy, Sky::Clear},
                                                                        "Cloudy, Clear")));
// Clear twice gives 0, 0. Equal neighbours must fail too, which is why the check is for strictly
// ascending.
static_assert(!detail::IsStrictlyAscending(detail::MakeEnumEntries<Sky>(std::array{Sky::Clear, Sky::Clear},
                                                                        "Clear, Clear")));

TEST(EnumDescriptionTest, EntriesPairEachValueWithItsNameInAscendingOrder) {
    std::vector<std::pair<Sky, std::string>> entries;
    for (const auto& entry : EnumDescription<Sky>::Entries()) {
        entries.emplace_back(entry.Value, std::string(entry.Name));
    }
    EXPECT_EQ(entries, (std::vector<std::pair<Sky, std::string>>{
                           {Sky::Clear, "Clear"}, {Sky::Cloudy, "Cloudy"}, {Sky::Stormy, "Stormy"}}));
    EXPECT_EQ(EnumDescription<Tide>::NameList(), "Low, Slack, High");
    EXPECT_EQ(EnumDescription<Wind>::NameList(), "Calm, Breeze, Gale");
}

TEST(EnumDescriptionTest, NamesAndNumbersLeadToTheirValues) {
    EXPECT_EQ(EnumDescription<Sky>::FromName("Cloudy"), Sky::Cloudy);
    EXPECT_EQ(EnumDescription<Sky>::FromNumber(4), Sky::Stormy);
    EXPECT_EQ(EnumDescription<Tide>::FromNumber(-3), Tide::Low);
    EXPECT_EQ(EnumDescription<Wind>::FromName("Gale"), Wind::Gale);
    EXPECT_EQ(EnumDescription<Wind>::FromNumber(5), Wind::Breeze);
    EXPECT_EQ(EnumDescription<Sky>::Parse("Clear"), Sky::Clear);
    EXPECT_EQ(EnumDescription<Tide>::ParseNumber(3), Tide::High);
}

TEST(EnumDescriptionTest, WhatIsNotListedIsNotGuessed) {
    struct Case {
        const char* What;
        std::optional<Sky> Read;
    };
    const std::vector<Case> cases = {
        {"a number between listed values", EnumDescription<Sky>::FromNumber(2)},
        {"a negative number", EnumDescription<Sky>::FromNumber(-1)},
        {"a name in another case", EnumDescription<Sky>::FromName("cloudy")},
        {"a name with spaces", EnumDescription<Sky>::FromName(" Clear")},
        {"an empty name", EnumDescription<Sky>::FromName("")},
        {"the number as text", EnumDescription<Sky>::FromName("1")},
    };
    for (const auto& c : cases) {
        // An empty optional is the only right answer, never the nearest value: 2 must become
        // neither Cloudy (1) nor Stormy (4).
        EXPECT_EQ(c.Read, std::nullopt) << c.What;
    }
    EXPECT_EQ(EnumDescription<Wind>::FromNumber(-1), std::nullopt) << "negative for an unsigned enumeration";
    // Sky has a fixed underlying type, so the cast is well defined and yields a Sky that holds 2
    // and has no name.
    EXPECT_EQ(EnumDescription<Sky>::NameOf(static_cast<Sky>(2)), std::nullopt);
}

TEST(EnumDescriptionTest, AValueWithoutANameIsWrittenAsItsNumber) {
    EXPECT_EQ(EnumDescription<Sky>::NameOrNumber(Sky::Stormy), "Stormy");
    EXPECT_EQ(EnumDescription<Sky>::NameOrNumber(static_cast<Sky>(7)), "7");
    // Tide is stored in a std::int8_t, which streams as a character. The expected text holds only
    // if the number is widened or otherwise formatted as digits.
    EXPECT_EQ(EnumDescription<Tide>::NameOrNumber(static_cast<Tide>(-8)), "-8");
}

TEST(EnumDescriptionTest, UnknownNamesAndNumbersAreConversionErrorsListingWhatThereIs) {
    try {
        EnumDescription<Sky>::Parse("Foggy");
        // Without this line a Parse that returned normally would leave the test passing, since the
        // catch block would never run.
        ADD_FAILURE() << "an unknown name was accepted";
    } catch (const InvalidConversionError& error) {
        EXPECT_STREQ(error.what(), "\"Foggy\" is not a weather::Sky (one of Clear, Cloudy, Stormy)");
    }
    try {
        EnumDescription<Tide>::ParseNumber(1);
        ADD_FAILURE() << "an unknown number was accepted";
    } catch (const InvalidConversionError& error) {
        // An unknown number is answered with names and their numbers, an unknown name with the
        // names alone.
        EXPECT_STREQ(error.what(),
                     "1 is not a value of weather::Tide (one of Low = -3, Slack = 0, High = 3)");
    }
}

}  // namespace
}  // namespace tessera::engine
