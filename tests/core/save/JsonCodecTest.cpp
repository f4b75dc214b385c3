/*
 * Pins how single values are written as JSON text and how faulty text is refused. Writing is one
 * call to ToJsonText. Reading takes two steps: ParseJson handles the syntax, then FromJson fills a
 * variable that the caller has already made, so members absent from the text keep the value they
 * had. A failure in either step surfaces as JsonReadError, whose message gives the path to the
 * value when the fault lies inside a record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/JsonCodec.h"
#include "core/save/PuzzleItemState.h"
#include "core/save/PuzzleSaveKey.h"
#include "core/save/SoundState.h"

namespace tessera::core {
namespace {

struct FloatCase {
    float Value;
    const char* Text;
};

TEST(JsonCodecTest, FloatsAreWrittenInTheShortestExactFormWithADecimalPoint) {
    // The value -0.0f is pinned by its text alone, since -0.0 == 0.0 would let a lost sign pass
    // the read-back check. 16777216 is 2 to the power 24, the point above which float can no
    // longer hold every whole number.
    const std::vector<FloatCase> cases = {
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {0.75f, "0.75"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {20.0f, "20.0"},
        {0.3f, "0.3"},
        {123456.79f, "123456.79"},
        {1.0e-3f, "0.001"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& c : cases) {
        const std::string text = ToJsonText(c.Value);
        EXPECT_EQ(text, c.Text) << "for " << c.Value;
        float back = 0;
        FromJson(ParseJson(text), back);
        EXPECT_EQ(back, c.Value) << text;
    }
}

TEST(JsonCodecTest, FloatsOutsideTheDecimalRangeStillReadBackExactly) {
    // A small value, the largest finite float and the smallest positive one. Only the round trip
    // is checked here, which leaves the written form open.
    for (float value : {1.0e-7f, 3.4028235e38f, std::numeric_limits<float>::denorm_min()}) {
        float back = 0;
        FromJson(ParseJson(ToJsonText(value)), back);
        EXPECT_EQ(back, value);
    }
}

TEST(JsonCodecTest, NonFiniteFloatsSurviveAsNamedTexts) {
    // JSON has no literal for infinity or NaN, so they travel as quoted names. NaN never equals
    // itself, hence the isnan check.
    EXPECT_EQ(ToJsonText(std::numeric_limits<float>::infinity()), "\"Infinity\"");
    float back = 0;
    FromJson(ParseJson("\"NaN\""), back);
    EXPECT_TRUE(std::isnan(back));
}

TEST(JsonCodecTest, EnumerationsAreWrittenByNameAndReadFromNameOrNumber) {
    EXPECT_EQ(ToJsonText(puzzle::Difficult::Hard), "\"Hard\"");
    puzzle::Difficult fromName = puzzle::Difficult::Easy;
    puzzle::Difficult fromNumber = puzzle::Difficult::Easy;
    FromJson(ParseJson("\"Medium\""), fromName);
    // The number is the enumerator's value: 2 is Hard.
    FromJson(ParseJson("2"), fromNumber);
    EXPECT_EQ(fromName, puzzle::Difficult::Medium);
    EXPECT_EQ(fromNumber, puzzle::Difficult::Hard);
}

TEST(JsonCodecTest, ValuesThatDoNotFitNameWhereTheyAre) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    // A message is the member's path, a colon and the reason. When the outermost value is the
    // wrong kind there is no path, so the last case has the reason alone.
    const std::vector<Case> cases = {
        {R"({"Difficult":"Extreme"})", "Difficult: \"Extreme\" is not a member name"},
        {R"({"Difficult":7})", "Difficult: 7 is not a member value"},
        {R"({"Difficult":true})", "Difficult: expected a member name or number, found a boolean"},
        {R"({"Id":5})", "Id: expected a string, found an integer"},
        {R"([])", "expected an object, found an array"},
    };
    for (const auto& c : cases) {
        PuzzleSaveKey key;
        try {
            FromJson(ParseJson(c.Text), key);
            // Reached only when the read did not throw, so text that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << c.Text << " was accepted";
        } catch (const JsonReadError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
    std::vector<PuzzleItemState> states;
    try {
        // The empty first object is valid and keeps its defaults, so the fault is found at index 1
        // and the path grows from there: "[1]", "Key", "Position", "x".
        FromJson(ParseJson(R"([{}, {"Key":{"Position":{"x":"left"}}}])"), states);
        ADD_FAILURE() << "accepted";
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), "[1].Key.Position.x: expected an integer, found a string");
    }
}

TEST(JsonCodecTest, IntegersOutOfRangeAreRefused) {
    std::int32_t value = 0;
    // One above the largest 32-bit signed value is refused instead of wrapping, 1.5 is not cut to
    // 1, and -1 does not turn into a large unsigned number. 4294967295 is the largest unsigned
    // value and must still pass.
    EXPECT_THROW(FromJson(ParseJson("2147483648"), value), JsonReadError);
    EXPECT_THROW(FromJson(ParseJson("1.5"), value), JsonReadError);
    std::uint32_t unsignedValue = 0;
    EXPECT_THROW(FromJson(ParseJson("-1"), unsignedValue), JsonReadError);
    FromJson(ParseJson("4294967295"), unsignedValue);
    EXPECT_EQ(unsignedValue, 4294967295u);
}

TEST(JsonCodecTest, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    SoundState state;
    FromJson(ParseJson(R"({"Volume":3,"MusicValue":0.25})"), state);
    // SoundValue is not in the text, so it keeps the default of 1.0, and "Volume" is skipped
    // without an error.
    EXPECT_EQ(state.SoundValue, 1.0f);
    EXPECT_EQ(state.MusicValue, 0.25f);
}

TEST(JsonCodecTest, TextThatIsNotJsonIsAReadError) {
    EXPECT_THROW(ParseJson("{\"SoundValue\":"), JsonReadError);
}

}  // namespace
}  // namespace tessera::core
