/*
 * Checks how single JSON values are read into C++ types without silent conversion. Each read
 * yields either a value or a fault that says why not: wrong kind, fractional or out of range.
 * Options widen what is taken, such as whole numbers written as 3.0 or the names of non-finite
 * numbers. Vectors build on the same idea: Components hands each component to a callback and
 * reports a fault of shape or of names. The tables turn results into short texts so that successes
 * and faults can be compared alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/JsonPrimitiveReader.h"

namespace tessera::engine {
namespace {

using Reader = JsonPrimitiveReader;
using Fault = JsonPrimitiveFault;
using Fractions = JsonPrimitiveReader::WholeFractions;

// "ok" or the fault's name, so that a table can say both.
template <class T>
std::string Outcome(const JsonPrimitive<T>& read) {
    // The fault is asked for only once the read is known to have failed.
    if (read) {
        return "ok";
    }
    switch (read.Fault()) {
        case Fault::WrongKind:
            return "wrong kind";
        case Fault::Fractional:
            return "fractional";
        case Fault::OutOfRange:
            return "out of range";
    }
    // Reached only by a fault that the switch does not know; no table expects this text, so the
    // case would fail.
    return "?";
}

TEST(JsonPrimitiveReaderTest, WholeNumbersMustFitTheirType) {
    struct Case {
        const char* Text;
        Fractions Taken;
        const char* Outcome;
    };
    // The target is std::int8_t, from -128 to 127. 18446744073709551615 is the largest unsigned
    // 64-bit number and would turn into -1 if it were cast to a signed type before the range
    // check. 3.0 is a floating-point number to the parser, so it is taken only where whole
    // fractions are accepted, and 2.5 not even there.
    const std::vector<Case> cases = {
        {"127", Fractions::Refuse, "ok"},
        {"128", Fractions::Refuse, "out of range"},
        {"-129", Fractions::Refuse, "out of range"},
        {"18446744073709551615", Fractions::Refuse, "out of range"},
        {"3.0", Fractions::Refuse, "wrong kind"},
        {"3.0", Fractions::Accept, "ok"},
        {"2.5", Fractions::Accept, "fractional"},
        {"1e20", Fractions::Accept, "out of range"},
        {"\"3\"", Fractions::Accept, "wrong kind"},
        {"true", Fractions::Accept, "wrong kind"},
        {"null", Fractions::Accept, "wrong kind"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(Reader::Integer<std::int8_t>(nlohmann::json::parse(c.Text), c.Taken)), c.Outcome)
            << c.Text;
        // ordered_json is a type of its own, so the same table is run through the reader for both.
        EXPECT_EQ(Outcome(Reader::Integer<std::int8_t>(nlohmann::ordered_json::parse(c.Text), c.Taken)),
                  c.Outcome)
            << c.Text << " (ordered)";
    }
    EXPECT_EQ(*Reader::Integer<std::int8_t>(nlohmann::json(-128)), -128);
    EXPECT_EQ(*Reader::Integer<std::int32_t>(nlohmann::json::parse("-7.0"), Fractions::Accept), -7);
    // A plain cast would make 4294967295 of -1, the very value that the next line accepts as a
    // true maximum.
    EXPECT_EQ(Outcome(Reader::Integer<std::uint32_t>(nlohmann::json(-1))), "out of range");
    EXPECT_EQ(*Reader::Integer<std::uint32_t>(nlohmann::json(4294967295u)), 4294967295u);
}

TEST(JsonPrimitiveReaderTest, NumbersThatJsonCannotHoldAreReadByNameOnlyWhereAsked) {
    using Names = JsonPrimitiveReader::NonFiniteNames;
    // 0.25 has an exact float form, so plain equality is right here.
    EXPECT_EQ(*Reader::Float(nlohmann::json(0.25)), 0.25f);
    EXPECT_EQ(*Reader::Float(nlohmann::json(3)), 3.0f);
    EXPECT_EQ(Outcome(Reader::Float(nlohmann::json("NaN"))), "wrong kind");
    // NaN is unequal even to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(*Reader::Float(nlohmann::ordered_json("NaN"), Names::Accept)));
    EXPECT_EQ(*Reader::Float(nlohmann::ordered_json("Infinity"), Names::Accept),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(*Reader::Float(nlohmann::ordered_json("-Infinity"), Names::Accept),
              -std::numeric_limits<float>::infinity());
    // The spelling has to match exactly: accepting the names does not extend to lower case.
    EXPECT_EQ(Outcome(Reader::Float(nlohmann::ordered_json("nan"), Names::Accept)), "wrong kind");
    EXPECT_EQ(Outcome(Reader::Float(nlohmann::ordered_json(true), Names::Accept)), "wrong kind");
}

TEST(JsonPrimitiveReaderTest, TextsAndTruthValuesAreOnlyTheirOwnKind) {
    EXPECT_EQ(*Reader::Text(nlohmann::json("Meadow")), "Meadow");
    EXPECT_EQ(Outcome(Reader::Text(nlohmann::json(3))), "wrong kind");
    EXPECT_EQ(Outcome(Reader::Text(nlohmann::json(nullptr))), "wrong kind");
    EXPECT_EQ(*Reader::Bool(nlohmann::json(false)), false);
    // Neither 1 nor the text "true" counts as a truth value.
    EXPECT_EQ(Outcome(Reader::Bool(nlohmann::json(1))), "wrong kind");
    EXPECT_EQ(Outcome(Reader::Bool(nlohmann::json("true"))), "wrong kind");
}

// The components read, or what was wrong ("missing z").
std::string ReadVector(const char* text, JsonPrimitiveReader::VectorForm form) {
    std::string read;
    const auto fault = Reader::Components(nlohmann::json::parse(text), "xyz", form,
                                          [&](std::size_t i, const nlohmann::json& component) {
                                              // The index refers to the letters of "xyz", so each
                                              // component is written with the name it was read
                                              // for.
                                              read += std::string(1, "xyz"[i]) + "=" + component.dump() + " ";
                                          });
    if (!fault) {
        return read;
    }
    switch (fault->What) {
        case JsonVectorFault::Kind::WrongShape:
            return "wrong shape";
        case JsonVectorFault::Kind::UnknownComponent:
            return "unknown " + fault->Component;
        case JsonVectorFault::Kind::MissingComponent:
            // What was read before the fault is added, because the callback has already run for
            // those components: x and y are delivered before z is found missing.
            return "missing " + fault->Component + " after " + read;
    }
    return "?";
}

TEST(JsonPrimitiveReaderTest, VectorsAreReadInTheFormEachReaderTakes) {
    const JsonPrimitiveReader::VectorForm strict{
        .TakesList = true, .RequiresEvery = true, .RefusesUnknown = true};
    // With every flag left at its default, a list is refused, missing components are passed over
    // and unknown ones ignored.
    const JsonPrimitiveReader::VectorForm lenient{};
    struct Case {
        const char* Text;
        JsonPrimitiveReader::VectorForm Form;
        const char* Outcome;
    };
    // A list too short is a wrong shape, not a missing component. The key "xy" is there because it
    // occurs within "xyz": names must be compared as whole single letters, not searched for as a
    // substring.
    const std::vector<Case> cases = {
        {"[1, 2, 3]", strict, "x=1 y=2 z=3 "},
        {"[1, 2]", strict, "wrong shape"},
        {"[1, 2, 3]", lenient, "wrong shape"},
        {R"({"z": 3, "x": 1, "y": 2})", strict, "x=1 y=2 z=3 "},
        {R"({"x": 1, "y": 2})", strict, "missing z after x=1 y=2 "},
        {R"({"x": 1, "y": 2})", lenient, "x=1 y=2 "},
        {R"({"x": 1, "w": 4, "y": 2, "z": 3})", strict, "unknown w"},
        {R"({"x": 1, "w": 4})", lenient, "x=1 "},
        {R"({"xy": 1})", strict, "unknown xy"},
        {"3", strict, "wrong shape"},
        {"null", lenient, "wrong shape"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadVector(c.Text, c.Form), c.Outcome) << c.Text;
    }
}

}  // namespace
}  // namespace tessera::engine
