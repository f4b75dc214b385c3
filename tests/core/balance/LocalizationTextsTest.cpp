// The shipped text table: every fixed text of the game in all ten languages, really translated, with
// the same placeholders in each, under unique keys, and a display name for every picture category.
// The checker is tried on small broken tables too, so a table that slips is caught for the right
// reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/balance/LocalizationDef.h"
#include "core/save/JsonCodec.h"
#include "engine/runtime/Resources.h"

namespace tessera::core {
namespace {

namespace fs = std::filesystem;

// The macro comes from the build. Paths start at the source tree, so the tests read the authored
// files.
const fs::path SourceDir = TESSERA_SOURCE_DIR;

// Ties a language's name to its field so that one loop can check them all. Name is also the JSON
// member looked for and the key used by SameAsEnglish and ScriptProblem, so its spelling must
// agree in all of these places.
struct Column {
    const char* Name;
    std::string LocalizationDef::*Text;
};

// A new language needs a row here and a larger array size. A size larger than the number of rows
// would leave a Column with a null Name, which the loops below would turn into a string.
constexpr std::array<Column, 10> Columns{{
    {"English", &LocalizationDef::English},
    {"French", &LocalizationDef::French},
    {"Italian", &LocalizationDef::Italian},
    {"German", &LocalizationDef::German},
    {"Spanish", &LocalizationDef::Spanish},
    {"ChineseSimplified", &LocalizationDef::ChineseSimplified},
    {"Russian", &LocalizationDef::Russian},
    {"Japanese", &LocalizationDef::Japanese},
    {"Polish", &LocalizationDef::Polish},
    {"Turkish", &LocalizationDef::Turkish},
}};

// The few texts that are rightly the same as in English. Everything else must be translated; keep
// this short and say why each one is here.
const std::map<std::string, std::set<std::string>, std::less<>> SameAsEnglish = {
    // The game's name is a brand and is written the same everywhere.
    {"GameTitle",
     {"French", "Italian", "German", "Spanish", "ChineseSimplified", "Russian", "Japanese", "Polish",
      "Turkish"}},
    // "OK" is the usual button word in these languages.
    {"Ok", {"French", "Italian", "German", "Japanese", "Polish"}},
    // A category's name and a count, without words of its own.
    {"GalleryPictureTitle",
     {"French", "Italian", "German", "Spanish", "ChineseSimplified", "Russian", "Japanese", "Polish",
      "Turkish"}},
    // The French words are spelled like the English ones.
    {"CategoryNature", {"French"}},
    {"CategoryArt", {"French"}},
};

// True only when the key is listed and the language is in its set. The map's std::less<> allows a
// lookup by string_view, but the inner sets use the plain comparison, hence the string made for
// them.
bool AllowedSameAsEnglish(std::string_view id, std::string_view language) {
    const auto found = SameAsEnglish.find(id);
    return found != SameAsEnglish.end() && found->second.contains(std::string(language));
}

// The code points of a UTF-8 text, or nothing when the bytes are not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string points;
    // Moves by whole sequences: i stands on a lead byte at the start of each round, and the end of
    // the body skips that byte and its continuation bytes.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Anything else, such as a continuation byte standing alone,
        // gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // The bytes left include the lead, so there must be more of them than extra. A text ending
        // in 0xC4 has one byte left but needs one more after it, and 1 <= 1 refuses it. The sign
        // is tested first because the cast would turn -1 into a huge number.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
            return std::nullopt;
        }
        // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes.
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits. For C4 85 the lead gives 4, and (4 << 6) | 5
            // is 0x105, the letter ą.
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest value that needs each length. A lower one is an overlong form, as when C0
        // 80 decodes to 0, which belongs in one byte. Surrogates and values above 0x10FFFF are not
        // characters either.
        constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < Smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

bool IsCyrillic(char32_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}
// Hiragana and Katakana lie side by side, so one range takes both. It also holds the long vowel
// mark ー and the middle dot ・, which therefore count as kana.
bool IsKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
// Covers the main block of ideographs; rarer characters in the extension blocks do not count as
// Han here.
bool IsHan(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}
// Accented and full-width letters do not count. IsPascalCase relies on this to keep keys plain
// ASCII.
bool IsAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Traditional forms of characters the Simplified texts use; one of them means a wrong script slipped
// in.
constexpr std::u32string_view TraditionalForms =
    U"載設關閉戲遊圖畫難簡單繼續張顯這裡網連購買樂語評說後為們幫應費視頻觀動復聯將錯試選擇體術藝開會";

// "{0}", "{1}"... in the text, sorted; nothing when a brace is unmatched or holds anything else.
std::optional<std::vector<std::string>> Placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A matched closing brace is jumped over at the end of the body, so one met here has no
        // opening brace before it.
        if (text[i] == '}') {
            return std::nullopt;
        }
        if (text[i] != '{') {
            continue;
        }
        const std::size_t close = text.find('}', i);
        // The second test refuses "{}", which would otherwise pass the digit check, since all_of
        // is true for an empty range.
        if (close == std::string_view::npos || close == i + 1) {
            return std::nullopt;
        }
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        // Also catches a doubled opening brace: in "{{0}" the inside is "{0", and the brace is not
        // a digit.
        if (!std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        found.emplace_back(text.substr(i, close - i + 1));
        // Leaves i on the closing brace, and the loop's own increment then steps past it.
        i = close;
    }
    // Sorting lets a translation change the word order: "{1} {0}" matches "{0} {1}". Repeats are
    // kept, so a placeholder used twice in English must be used twice in the translation.
    std::sort(found.begin(), found.end());
    return found;
}

bool IsPascalCase(std::string_view id) {
    // A plural text has one key per CLDR form: "PieceCount.one", "PieceCount.few", ...
    const std::size_t dot = id.find('.');
    if (dot != std::string_view::npos) {
        // Takes everything after the first dot, so "PieceCount.one.few" gives "one.few" and is
        // refused.
        const std::string_view form = id.substr(dot + 1);
        if (form != "one" && form != "few" && form != "many" && form != "other") {
            return false;
        }
        id = id.substr(0, dot);
    }
    // The test for an empty key comes first because id[0] needs a character; a key such as ".one"
    // is empty once its ending is cut off. Underscores and spaces fail the last test.
    return !id.empty() && id[0] >= 'A' && id[0] <= 'Z' && std::all_of(id.begin(), id.end(), [](char c) {
        return IsAsciiLetter(c) || (c >= '0' && c <= '9');
    });
}

// What is wrong with one language's text, judged by the script the language is written in.
std::optional<std::string> ScriptProblem(std::string_view language, const std::u32string& points) {
    // True when at least one code point passes the test, and so false for an empty text.
    const auto any = [&](auto test) { return std::any_of(points.begin(), points.end(), test); };
    if (language == "Russian") {
        // Digits, punctuation and placeholders are neither Cyrillic nor ASCII letters, so they may
        // stand beside the words. One Latin letter is enough to refuse the text.
        if (!any(IsCyrillic) || any(IsAsciiLetter)) {
            return "is not written in Cyrillic";
        }
    } else if (language == "ChineseSimplified") {
        // Japanese also uses Han characters, so finding Han alone does not prove the text Chinese.
        // Any kana gives a Japanese text away.
        if (!any(IsHan) || any(IsKana) || any(IsAsciiLetter)) {
            return "is not written in Chinese characters";
        }
        // Looks for single characters: "確定關閉" is caught by 關 and 閉, both in the list.
        if (any([](char32_t c) { return TraditionalForms.find(c) != std::u32string_view::npos; })) {
            return "uses a Traditional Chinese character";
        }
    } else if (language == "Japanese") {
        // Kanji alone or kana alone will do, as short Japanese labels may use just one of them.
        if (!any([](char32_t c) { return IsHan(c) || IsKana(c); }) || any(IsAsciiLetter)) {
            return "is not written in Japanese script";
        }
    } else if (any([](char32_t c) { return IsCyrillic(c) || IsHan(c) || IsKana(c); })) {
        // The remaining languages are judged by what must not appear. A text made only of digits,
        // signs and placeholders passes, and accented letters need no list.
        return "is not written in Latin letters";
    }
    return std::nullopt;
}

// Adds to problems rather than stopping at the first fault, so one run shows everything wrong with
// the entry. Only an empty or undecodable text ends the checks for its column, because the later
// ones need its characters.
void CheckEntry(const LocalizationDef& entry, std::vector<std::string>& problems) {
    // Worked out once and compared with every column. It is empty of value when the English text
    // itself has a bad brace.
    const auto englishPlaceholders = Placeholders(entry.English);
    for (const Column& column : Columns) {
        const std::string& text = entry.*column.Text;
        const std::string where = entry.Id + ": " + column.Name;
        if (text.empty()) {
            problems.push_back(where + " is empty");
            continue;
        }
        const auto points = DecodeUtf8(text);
        if (!points) {
            problems.push_back(where + " is not valid UTF-8");
            continue;
        }
        if (text.front() == ' ' || text.back() == ' ') {
            problems.push_back(where + " starts or ends with a space");
        }
        const auto placeholders = Placeholders(text);
        // The first test is not redundant: two optionals without a value compare equal, so a
        // broken translation of an equally broken English text would pass on the comparison alone.
        if (!placeholders || placeholders != englishPlaceholders) {
            problems.push_back(where + " has other placeholders than the English text");
        }
        // English goes through the checks above like any other column, but comparing it with
        // itself below would always report a copy.
        if (column.Text == &LocalizationDef::English) {
            continue;
        }
        // The exception list is enforced in both directions. A copy of the English needs a place
        // on it, and a listed text that differs is reported too, such as German "Okay" for "OK",
        // so the list cannot go stale.
        const bool allowed = AllowedSameAsEnglish(entry.Id, column.Name);
        if (text == entry.English && !allowed) {
            problems.push_back(where + " equals the English text");
        } else if (allowed && text != entry.English) {
            problems.push_back(where + " is translated; take it off the same-as-English list");
        } else if (!allowed) {
            // Listed texts skip the script check, since a name kept in Latin letters would fail it
            // in the Russian or Chinese column. A copy that is not listed was reported above and
            // gets no second line here.
            if (const auto problem = ScriptProblem(column.Name, *points)) {
                problems.push_back(where + " " + *problem);
            }
        }
    }
}

// Everything wrong with a text table, one line per fault; empty when the table is sound.
std::vector<std::string> FindTextProblems(const Json& table) {
    std::vector<std::string> problems;
    // Returns at once, as there are no entries to look into.
    if (!table.is_array() || table.empty()) {
        return {"the table is not a non-empty array"};
    }
    // The loader ignores members it does not know, so a misspelled column would only show up as an
    // empty text; name it instead.
    std::set<std::string> expected{"Id"};
    for (const Column& column : Columns) {
        expected.insert(column.Name);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::set<std::string> members;
        for (const auto& [name, value] : table[i].items()) {
            members.insert(name);
        }
        // Comparing whole sets catches a missing and an unknown member in one test. The entry is
        // named by its index because its Id may be the very member that is missing.
        if (members != expected) {
            problems.push_back("entry " + std::to_string(i) +
                               " does not have exactly the Id and ten language members");
        }
    }
    // A read error ends the check, but the member problems found so far are returned with it, and
    // they often explain it.
    std::vector<LocalizationDef> entries;
    try {
        FromJson(table, entries);
    } catch (const JsonReadError& error) {
        problems.push_back(error.what());
        return problems;
    }
    std::set<std::string> ids;
    for (const LocalizationDef& entry : entries) {
        if (!IsPascalCase(entry.Id)) {
            problems.push_back("\"" + entry.Id + "\" is not a PascalCase key");
        }
        // insert reports false in second when the key is already there. The repeated entry still
        // has its texts checked below.
        if (!ids.insert(entry.Id).second) {
            problems.push_back(entry.Id + ": the key is used twice");
        }
        CheckEntry(entry, problems);
    }
    // The opposite look, from the list to the table: an exception whose key was renamed or removed
    // is reported instead of lingering.
    for (const auto& [id, languages] : SameAsEnglish) {
        if (!ids.contains(id)) {
            problems.push_back(id + ": on the same-as-English list but not in the table");
        }
    }
    return problems;
}

// Indents each problem on its own line for the test output; no problems give an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += "  " + line + "\n";
    }
    return joined;
}

// The roots are set through a static call and outlast this function, so they are cleared right
// after the load, before anything can return. A missing table is recorded with ADD_FAILURE because
// the fatal gtest macros cannot be used in a function that returns a value.
Json ShippedTable() {
    engine::Resources::SetRoots({SourceDir / "resources"});
    const auto text = engine::Resources::TryLoadText("Balance/Localization");
    engine::Resources::SetRoots({});
    if (!text) {
        ADD_FAILURE() << "Balance/Localization is not shipped";
        return Json::array();
    }
    return ParseJson(*text);
}

// A file that cannot be opened gives an empty string rather than an error of its own.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalizationTextsTest, TheShippedTableIsCompleteAndTranslated) {
    const Json table = ShippedTable();
    const auto problems = FindTextProblems(table);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    // Guards table[0] below, as ShippedTable returns an empty array when the resource is missing.
    ASSERT_FALSE(table.empty());
    // The start-up text the loading screen shows stays first and unchanged.
    EXPECT_EQ(table[0].at("Id"), "Loading");
    EXPECT_EQ(table[0].at("English"), "Loading...");
}

TEST(LocalizationTextsTest, EveryPictureCategoryHasADisplayName) {
    const Json table = ShippedTable();
    std::set<std::string> ids;
    for (const Json& entry : table) {
        ids.insert(entry.at("Id").get<std::string>());
    }
    // Gathers names from both the picture manifest and the balance list. The set drops those found
    // in both, so each is looked up once, for example "Nature" as "CategoryNature".
    std::set<std::string> categories;
    const Json manifest = ParseJson(ReadFile(SourceDir / "content/pictures.json"));
    for (const Json& category : manifest.at("Categories")) {
        categories.insert(category.at("Category").get<std::string>());
    }
    // Stands before the second list is added, so that list cannot hide a manifest without
    // categories.
    ASSERT_FALSE(categories.empty());
    const Json designCategories = ParseJson(ReadFile(SourceDir / "resources/Balance/Category.json"));
    for (const Json& category : designCategories) {
        categories.insert(category.at("Category").get<std::string>());
    }
    for (const std::string& category : categories) {
        EXPECT_TRUE(ids.contains("Category" + category)) << "no text \"Category" << category << "\"";
    }
}

// A sound entry, then one change that the checker must name.
struct BrokenTableCase {
    const char* Fault;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It
    // changes the table in place.
    void (*Break)(Json& table);
    // Part of the expected message, not necessarily the whole of it.
    const char* Expected;
};

// Built anew on every call, so a case cannot spoil the table for the next. The Ok entry tries the
// exception list: the languages listed there repeat "OK", while Spanish, Chinese and Turkish have
// words of their own. The Russian "ОК" is typed in Cyrillic letters; in Latin ones it would be
// reported as a copy.
Json SoundTable() {
    return ParseJson(R"([{
        "Id": "EnergyReward", "English": "+{0} energy", "French": "+{0} énergie",
        "Italian": "+{0} energia", "German": "+{0} Energie", "Spanish": "+{0} de energía",
        "ChineseSimplified": "+{0}体力", "Russian": "+{0} энергии", "Japanese": "エネルギー+{0}",
        "Polish": "+{0} energii", "Turkish": "+{0} enerji"
    }, {
        "Id": "Ok", "English": "OK", "French": "OK", "Italian": "OK", "German": "OK",
        "Spanish": "Aceptar", "ChineseSimplified": "好的", "Russian": "ОК", "Japanese": "OK",
        "Polish": "OK", "Turkish": "Tamam"
    }])");
}

class LocalizationCheckerTest : public ::testing::TestWithParam<BrokenTableCase> {};

TEST(LocalizationCheckerTest, ASoundTableHasNoProblems) {
    Json table = SoundTable();
    // The same-as-English list names texts the small table lacks; those lines are expected.
    for (const std::string& problem : FindTextProblems(table)) {
        EXPECT_NE(problem.find("not in the table"), std::string::npos) << problem;
    }
}

TEST_P(LocalizationCheckerTest, NamesTheFault) {
    Json table = SoundTable();
    GetParam().Break(table);
    const auto problems = FindTextProblems(table);
    // Other lines are tolerated, because the small table lacks listed keys and one change can
    // cause several problems. What matters is that the expected one is among them.
    const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
        return problem.find(GetParam().Expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << GetParam().Fault << "; expected \"" << GetParam().Expected << "\" among:\n"
                       << Lines(problems);
}

// Index 0 is the EnergyReward entry and index 1 is Ok. A new check in CheckEntry or
// FindTextProblems should get a row here with the words that tell its message from the others.
const BrokenTableCase BrokenTables[] = {
    BrokenTableCase{"English copied", [](Json& table) { table[0]["Polish"] = "+{0} energy"; },
                    "EnergyReward: Polish equals the English text"},
    BrokenTableCase{"empty text", [](Json& table) { table[0]["Turkish"] = ""; },
                    "EnergyReward: Turkish is empty"},
    BrokenTableCase{"placeholder renumbered", [](Json& table) { table[0]["German"] = "+{1} Energie"; },
                    "EnergyReward: German has other placeholders"},
    BrokenTableCase{"placeholder dropped", [](Json& table) { table[0]["Spanish"] = "Energía"; },
                    "EnergyReward: Spanish has other placeholders"},
    BrokenTableCase{"unmatched brace", [](Json& table) { table[0]["French"] = "+{0 énergie"; },
                    "EnergyReward: French has other placeholders"},
    BrokenTableCase{"key used twice", [](Json& table) { table[1]["Id"] = "EnergyReward"; },
                    "the key is used twice"},
    BrokenTableCase{"key not PascalCase", [](Json& table) { table[0]["Id"] = "energy_reward"; },
                    "\"energy_reward\" is not a PascalCase key"},
    BrokenTableCase{"column misspelled",
                    [](Json& table) {
                        // The text is copied before the old member is erased, so the entry keeps
                        // its number of members and only the name is wrong. A check that merely
                        // counted them would miss it.
                        table[0]["Chinese"] = table[0]["ChineseSimplified"];
                        table[0].erase("ChineseSimplified");
                    },
                    "entry 0 does not have exactly"},
    BrokenTableCase{"Russian in Latin letters", [](Json& table) { table[0]["Russian"] = "+{0} energii"; },
                    "EnergyReward: Russian is not written in Cyrillic"},
    BrokenTableCase{"Japanese kana in the Chinese column",
                    [](Json& table) { table[0]["ChineseSimplified"] = "エネルギー+{0}"; },
                    "EnergyReward: ChineseSimplified is not written in Chinese"},
    BrokenTableCase{"Traditional Chinese", [](Json& table) { table[1]["ChineseSimplified"] = "確定關閉"; },
                    "Ok: ChineseSimplified uses a Traditional Chinese character"},
    BrokenTableCase{"Chinese in a Latin column", [](Json& table) { table[0]["Italian"] = "+{0}体力"; },
                    "EnergyReward: Italian is not written in Latin letters"},
    BrokenTableCase{"bytes that are not UTF-8",
                    [](Json& table) { table[0]["Polish"] = std::string("+{0} energi\xC4"); },
                    "EnergyReward: Polish is not valid UTF-8"},
    BrokenTableCase{"stray space", [](Json& table) { table[0]["Turkish"] = "+{0} enerji "; },
                    "EnergyReward: Turkish starts or ends with a space"},
    BrokenTableCase{"allowed word translated after all", [](Json& table) { table[1]["German"] = "Okay"; },
                    "Ok: German is translated; take it off the same-as-English list"},
    BrokenTableCase{"a word that is not on the list", [](Json& table) { table[1]["Turkish"] = "OK"; },
                    "Ok: Turkish equals the English text"}};

// Turns each row into a test of its own. By default gtest numbers them, which is why NamesTheFault
// prints the Fault text when it fails.
INSTANTIATE_TEST_SUITE_P(BrokenTables, LocalizationCheckerTest, ::testing::ValuesIn(BrokenTables));

}  // namespace
}  // namespace tessera::core
