/*
 * Pins down what the preference store promises its callers: a key holds one value, either text or
 * a number, and that value outlives the store object. The parameterised part plays a list of
 * writes to one key and describes the key as a line of text, once in the live store and once after
 * reopening the file. The single tests cover defaults, deletion, two stores on one file, missing
 * folders and the shared default store. That last one is process-wide state, so its test must put
 * the store and the data directory back at the end.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "tests/support/ScratchDirectory.h"

using tessera::engine::DataDirectory;
using tessera::engine::PreferenceStore;
using tessera::tests::ScratchDirectory;

namespace {

using Value = std::variant<std::string, int>;

// Picks the setter by the kind the variant holds. With only two kinds, whatever isn't a string is
// an int, so the get can't throw.
void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        store.SetString(key, *text);
    } else {
        store.SetInt(key, std::get<int>(value));
    }
}

// What the store holds under the key, read both ways, so a stray second kind shows up.
std::string Describe(const PreferenceStore& store, const std::string& key) {
    // Reads both kinds whatever was written. After text "12" and then the number 12, the right
    // answer is: present no-string int 12. A leftover text row would show as a second value.
    const auto text = store.TryGetString(key);
    const auto number = store.TryGetInt(key);
    std::string result = store.HasKey(key) ? "present" : "absent";
    result += text ? " string \"" + *text + "\"" : " no-string";
    result += number ? " int " + std::to_string(*number) : " no-int";
    return result;
}

// Builds the same wording as Describe for a key that holds just this value, so the two formats
// must change together.
std::string Expected(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "present string \"" + *text + "\" no-int";
    }
    return "present no-string int " + std::to_string(std::get<int>(value));
}

// Writes must have at least one entry, because the test takes its last one as the expected value.
struct SetCase {
    const char* Name;
    std::string Key;
    std::vector<Value> Writes;  // in order; the last one is what the key must hold
};

// Makes GoogleTest show the case by name and not dump the struct's bytes.
void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.Name;
}

class PreferenceStoreSetTest : public testing::TestWithParam<SetCase> {};

}  // namespace

TEST_P(PreferenceStoreSetTest, KeyHoldsTheLastValueSetAndOnlyItsKind) {
    const SetCase& c = GetParam();
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    {
        // The block closes this store, so the second check reads what reached the file and not
        // what the object remembers.
        PreferenceStore store(file);
        for (const Value& value : c.Writes) {
            Set(store, c.Key, value);
        }
        EXPECT_EQ(Describe(store, c.Key), Expected(c.Writes.back()));
    }
    // And the same after reopening the file.
    PreferenceStore reopened(file);
    EXPECT_EQ(Describe(reopened, c.Key), Expected(c.Writes.back()));
}

// The cases aim at ways a value could change on its way through SQL. "123" must stay text where a
// numeric column would convert it, quotes must not end a statement, and %, _, ?1, :x, @y and $z
// mean something in patterns or parameters. BackAndForth writes 1, "a", 2, "b" and must end as
// text "b" alone. EmbeddedNul gives its lengths, 3 and 5, because a plain literal would stop at
// the first NUL. LongText is 1048576 letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreSetTest,
    testing::Values(
        SetCase{"String", "Name", {std::string("hello")}}, SetCase{"EmptyString", "Empty", {std::string("")}},
        SetCase{"Json", "LevelStates", {std::string(R"([{"Id":1,"IsLocked":false}])")}},
        SetCase{"IntZero", "Zero", {0}}, SetCase{"IntMin", "Min", {std::numeric_limits<int>::min()}},
        SetCase{"IntMax", "Max", {std::numeric_limits<int>::max()}},
        SetCase{"StringOverString", "K", {std::string("first"), std::string("second")}},
        SetCase{"IntOverInt", "K", {1, -7}}, SetCase{"StringOverInt", "K", {42, std::string("now text")}},
        SetCase{"IntOverString", "K", {std::string("12"), 12}},
        SetCase{"BackAndForth", "K", {1, std::string("a"), 2, std::string("b")}},
        SetCase{"DigitsStayText", "K", {std::string("123")}},
        SetCase{"QuotesInKeyAndValue",
                R"(it's "quoted"; DROP TABLE preferences; --)",
                {std::string(R"(O'Brien said "hi" ');--)")}},
        SetCase{"PercentAndUnderscore", "%_?1:x@y$z", {std::string("%_")}},
        SetCase{"UnicodeKey", "язык-言語-🧩", {std::string("Español, 中文, Türkçe 🧩")}},
        SetCase{"EmptyKey", "", {5}},
        SetCase{"EmbeddedNul", std::string("a\0b", 3), {std::string("x\0y\0z", 5)}},
        SetCase{"LongText", "Big", {std::string(1 << 20, 'q')}}),
    [](const testing::TestParamInfo<SetCase>& param) { return std::string(param.param.Name); });

// The Get calls give an empty string or 0 unless the caller passes a default. The TryGet calls
// return nothing, which tells a missing key apart from a stored empty string or 0.
TEST(PreferenceStoreTest, AbsentKeyGivesDefaultsAndNothing) {
    ScratchDirectory directory;
    PreferenceStore store(directory.File("preferences.db"));
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetInt("Missing", 9), 9);
    EXPECT_EQ(store.TryGetString("Missing"), std::nullopt);
    EXPECT_EQ(store.TryGetInt("Missing"), std::nullopt);
}

// Nothing is converted between kinds: the text "17" is not parsed and the number 17 is not turned
// into text. The defaults -1 and "none" differ from both, so a conversion would show.
TEST(PreferenceStoreTest, WrongKindReadGivesTheDefault) {
    ScratchDirectory directory;
    PreferenceStore store(directory.File("preferences.db"));
    store.SetString("Text", "17");
    store.SetInt("Number", 17);
    EXPECT_EQ(store.GetInt("Text", -1), -1);
    EXPECT_EQ(store.GetString("Number", "none"), "none");
}

TEST(PreferenceStoreTest, KeysAreExactAndCaseSensitive) {
    ScratchDirectory directory;
    PreferenceStore store(directory.File("preferences.db"));
    store.SetInt("Language", 3);
    store.SetInt("language", 4);
    // The trailing space makes this a third key, so keys must not be trimmed.
    store.SetInt("Language ", 5);
    EXPECT_EQ(store.GetInt("Language"), 3);
    EXPECT_EQ(store.GetInt("language"), 4);
    EXPECT_EQ(store.GetInt("Language "), 5);
    // Used as a LIKE pattern, this would match "Language"; as an exact key it matches nothing.
    EXPECT_FALSE(store.HasKey("Lang%"));
}

TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKeyAndSurvivesReopening) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    {
        PreferenceStore store(file);
        store.SetString("Keep", "yes");
        store.SetInt("Drop", 1);
        store.DeleteKey("Drop");
        // Deleting a key that was never set must pass quietly.
        store.DeleteKey("NeverSet");
        EXPECT_FALSE(store.HasKey("Drop"));
        EXPECT_EQ(store.GetString("Keep"), "yes");
    }
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("Drop"));
    EXPECT_EQ(reopened.GetString("Keep"), "yes");
}

TEST(PreferenceStoreTest, DeleteAllEmptiesTheStoreForGood) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    {
        PreferenceStore store(file);
        store.SetString("A", "a");
        store.SetInt("B", 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_FALSE(store.HasKey("B"));
        // Written after the wipe, to show that the store still works and that reopening brings
        // back this key alone.
        store.SetInt("C", 3);
    }
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("A"));
    EXPECT_FALSE(reopened.HasKey("B"));
    EXPECT_EQ(reopened.GetInt("C"), 3);
}

// Both stores are open before the first write, so a store that only kept a copy from its opening
// would fail. The second write also changes the kind, and the first store must see that too.
TEST(PreferenceStoreTest, TwoStoresOnOneFileSeeEachOthersSets) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    PreferenceStore first(file);
    PreferenceStore second(file);
    first.SetInt("Shared", 1);
    EXPECT_EQ(second.GetInt("Shared"), 1);
    second.SetString("Shared", "two");
    EXPECT_EQ(first.GetString("Shared"), "two");
}

TEST(PreferenceStoreTest, OpensInMissingDirectories) {
    ScratchDirectory directory;
    // Neither folder exists yet, so opening the store has to create both levels.
    const auto file = directory.Path() / "nested" / "deeper" / "preferences.db";
    PreferenceStore store(file);
    store.SetInt("X", 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(store.File(), file);
}

TEST(PreferenceStoreTest, DefaultLivesInTheDataDirectoryUntilReset) {
    ScratchDirectory first;
    ScratchDirectory second;
    DataDirectory::Override(first.Path());
    PreferenceStore::ResetDefault();
    EXPECT_EQ(PreferenceStore::Default().File(), first.File("preferences.db"));
    // Repeated calls must return the same object, not open the file again.
    EXPECT_EQ(&PreferenceStore::Default(), &PreferenceStore::Default());
    PreferenceStore::Default().SetInt("Language", 2);

    // Resetting drops the open store, so the next Default() opens its file in the directory set by
    // then.
    PreferenceStore::ResetDefault();
    DataDirectory::Override(second.Path());
    EXPECT_EQ(PreferenceStore::Default().File(), second.File("preferences.db"));
    EXPECT_FALSE(PreferenceStore::Default().HasKey("Language"));

    PreferenceStore::ResetDefault();
    DataDirectory::Override(first.Path());
    // The 2 written at the start is back: a reset lets go of the object but leaves its file alone.
    EXPECT_EQ(PreferenceStore::Default().GetInt("Language"), 2);

    // The checks above are EXPECTs, which don't return early, so a failed one still reaches this
    // cleanup.
    PreferenceStore::ResetDefault();
    DataDirectory::Reset();
}

// Opening a path directly throws, unlike Default(), which falls back to memory when its file can't
// be used.
TEST(PreferenceStoreTest, UnopenablePathIsAClearError) {
    ScratchDirectory directory;
    // A directory where the database file should be: not damage, nothing to set aside.
    const auto file = directory.File("preferences.db");
    std::filesystem::create_directory(file);
    try {
        PreferenceStore store(file);
        FAIL() << "opened a directory as a database";
    } catch (const tessera::engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // Still a directory, so the failed open neither replaced it nor moved it aside.
    EXPECT_TRUE(std::filesystem::is_directory(file));
}
