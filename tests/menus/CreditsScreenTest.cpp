// The credits: the shipped texts split into headed sections, and every level picture of the game
// credited there, since its licence asks for the author to be named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "menus/credits/CreditsScreen.h"

using namespace tessera;
using Section = menus::CreditsScreen::Section;

namespace {

// Returns the whole resource as one string. A file that can't be opened gives an empty string
// rather than an error, so a caller has to notice emptiness itself: the credits test asserts that
// sections were found, and the JSON parser throws on empty input.
std::string ReadResource(const std::string& name) {
    std::ifstream file(std::filesystem::path(TESSERA_SOURCE_DIR) / "resources" / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One row of the parser table. Name becomes the suffix of the generated test's name, so googletest
// needs it to be unique and made of letters and digits, without spaces.
struct ParseCase {
    const char* Name;
    const char* Text;
    // Title and body of each section in file order. An empty list means the text has no heading at
    // all.
    std::vector<Section> Expected;
};

class CreditsParseTest : public testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(CreditsParseTest, SplitsAtUnderlinedHeadings) {
    EXPECT_EQ(menus::CreditsScreen::ParseSections(GetParam().Text), GetParam().Expected);
}

// In the first row the blank lines around the bodies are dropped while the two-space indent of "
// a by b" stays. In the Notes row "---" follows a blank line, so it has no title above it and
// remains in the body.
INSTANTIATE_TEST_SUITE_P(
    Texts, CreditsParseTest,
    testing::Values(
        ParseCase{"TitleBeforeTheFirstHeadingIsLeftOut",
                  "Tessera - Credits\n\nPictures\n--------\n\n  a by b\n  c by d\n\nMusic\n-----\n  e\n",
                  {{"Pictures", "  a by b\n  c by d"}, {"Music", "  e"}}},
        ParseCase{"WindowsLineEnds", "Fonts\r\n-----\r\n  DejaVu\r\n", {{"Fonts", "  DejaVu"}}},
        ParseCase{"ADashLineWithoutATitleAboveIsBodyText", "Notes\n-----\nx\n\n---\ny\n", {{"Notes", "x\n\n---\ny"}}},
        ParseCase{"AnEmptySection", "A\n---\n\nB\n---\nb\n", {{"A", ""}, {"B", "b"}}},
        ParseCase{"NoHeadingAtAll", "just text\n", {}}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.Name); });

TEST(CreditsScreenTest, EveryLevelPictureOfTheGameIsCreditedWithItsLicence) {
    const std::string credits = ReadResource("Credits.txt");
    const auto levels = nlohmann::json::parse(ReadResource("Balance/Levels.json"));
    ASSERT_FALSE(levels.empty());
    const auto sections = menus::CreditsScreen::ParseSections(credits);
    ASSERT_FALSE(sections.empty());
    // The search below reads just the first section, so the pictures must come first in
    // Credits.txt.
    ASSERT_EQ(sections.front().Title, "Pictures");
    std::istringstream lines(sections.front().Body);
    std::vector<std::string> pictureLines;
    for (std::string line; std::getline(lines, line);) {
        pictureLines.push_back(line);
    }
    for (const auto& level : levels) {
        const std::string image = level.at("Image").get<std::string>();
        bool credited = false;
        for (const std::string& line : pictureLines) {
            // The colon ends the name, so that "Art_1" is not taken as credited by a line for
            // "Art_10:".
            if (line.find(image + ":") != std::string::npos) {
                // The author and the licence must stand on the same line as the picture's name. If
                // several lines name a picture, the last one decides.
                credited = line.find(" by ") != std::string::npos && line.find("licence") != std::string::npos;
            }
        }
        // EXPECT rather than ASSERT, so one run lists every uncredited picture.
        EXPECT_TRUE(credited) << image << " has no author and licence in Credits.txt";
    }
}
