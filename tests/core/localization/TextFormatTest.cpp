// Filling the numbered places of localized texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/TextFormat.h"

namespace tessera::core::test {

// Name becomes the last part of the generated test name, so it may hold only letters, digits and
// underscores and must be unique in the list.
struct FormatCase {
    const char* Name;
    const char* Pattern;
    std::vector<std::string> Arguments;
    const char* Expected;
};

class TextFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatTest, FillsThePlacesItHasArgumentsFor) {
    EXPECT_EQ(TextFormat::Format(GetParam().Pattern, GetParam().Arguments), GetParam().Expected);
}

// A place is filled only if its index has an argument: "{0} of {2}" with two arguments has indexes
// 0 and 1, so "{2}" stays as written. Doubled braces shrink to one, so "{{0}}" gives the plain
// text "{0}". Text put in by an argument is not scanned for places.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TextFormatTest,
    ::testing::Values(FormatCase{"CountOfMaximum", "{0}/{1}", {"20", "20"}, "20/20"},
                      FormatCase{"PlacesInAnyOrderAndRepeated", "{1} {0} {1}", {"a", "b"}, "b a b"},
                      FormatCase{"ArgumentInsideWords", "あと{0}で+1", {"9:59"}, "あと9:59で+1"},
                      FormatCase{"MissingArgumentStaysAsWritten", "{0} of {2}", {"1", "2"}, "1 of {2}"},
                      FormatCase{"DoubledBracesAreOneBrace", "{{0}} is {0}", {"x"}, "{0} is x"},
                      FormatCase{"BracesThatOpenNoPlace", "{a} {} {0", {"x"}, "{a} {} {0"},
                      FormatCase{"ArgumentsAreNotReadAgain", "{0}", {"{0}{1}"}, "{0}{1}"},
                      FormatCase{"NoPlaces", "Energy", {"x"}, "Energy"}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.Name); });

}  // namespace tessera::core::test
