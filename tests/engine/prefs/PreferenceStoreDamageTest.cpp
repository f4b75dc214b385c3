/*
 * Feeds the preference store files it can't use and checks that it recovers without losing the
 * damaged bytes. Helpers build each kind of file as a string, and a parameterised test writes it
 * where the store expects its database. Opening the store must then log one error, move the old
 * bytes to a "corrupt-" name beside it and start empty. The log capture has to exist before the
 * store, because the checks are about what opening logs. Two further tests cover damage that keeps
 * coming back and a zero-length file, which is not damage.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <map>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"
#include "tests/support/ScratchDirectory.h"

using tessera::engine::LogCapture;
using tessera::engine::PreferenceStore;
using tessera::tests::ScratchDirectory;

namespace {

// Sizes the string from the file first, so one read fills it. Binary mode keeps every byte as it
// is, which the exact comparisons below rely on.
std::string ReadBytes(const std::filesystem::path& file) {
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Truncating replaces the old content whole, and the stream closes on return, so a store opened
// next sees all the bytes.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A sound, closed preference database of several pages, as bytes.
std::string RealDatabase() {
    ScratchDirectory scratch;
    const auto file = scratch.File("real.db");
    {
        // The inner block closes the store before the file is read, so that the journal has been
        // folded into the main file and its bytes alone are a whole database.
        PreferenceStore store(file);
        for (int i = 0; i < 300; ++i) {
            // 300 values of 200 letters make 60000 bytes of text, over fourteen 4096-byte pages,
            // so the cases that cut or zero the middle hit real content.
            store.SetString("key-" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    return ReadBytes(file);
}

std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on every run. The first state is 3554416254, whose bits
    // from 16 up give 0xDC, while a SQLite file starts with the letter S.
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A sound SQLite file of some other program, with its own "preferences" table.
std::string ForeignDatabase() {
    ScratchDirectory scratch;
    const auto file = scratch.File("foreign.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The table has the store's table name but other columns, so only its layout can give it away.
    sqlite3_exec(
        db, "CREATE TABLE preferences (name TEXT, setting INTEGER); INSERT INTO preferences VALUES ('a', 1)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(file);
}

// Files in the directory whose names start with the prefix, by name.
std::map<std::string, std::string> FilesStartingWith(const std::filesystem::path& directory,
                                                     const std::string& prefix) {
    // The map sorts by name, so a set-aside file comes before its own "-wal" companion, whose name
    // is longer. The damage test relies on that order.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (name.rfind(prefix, 0) == 0) {
            files[name] = ReadBytes(entry.path());
        }
    }
    return files;
}

// Bytes is a function so that a database is built when its test runs, not when the cases are
// listed.
struct DamageCase {
    const char* Name;
    std::function<std::string()> Bytes;
    std::string WalBytes;  // a journal left beside the damaged file, when not empty
};

// GoogleTest finds this by argument lookup and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.Name;
}

class PreferenceStoreDamageTest : public testing::TestWithParam<DamageCase> {};

}  // namespace

TEST_P(PreferenceStoreDamageTest, DamagedFileIsSetAsideLoggedAndReplacedByAnEmptyStore) {
    const DamageCase& c = GetParam();
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    const std::string damaged = c.Bytes();
    WriteBytes(file, damaged);
    if (!c.WalBytes.empty()) {
        WriteBytes(file.string() + "-wal", c.WalBytes);
    }

    LogCapture capture;
    PreferenceStore store(file);

    // Must stop here on failure, since the checks below index the first error.
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find(file.string()), std::string::npos) << capture.Errors()[0];
    const auto aside = FilesStartingWith(directory.Path(), "preferences.db.corrupt-");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : aside) {
        names.push_back(name);
    }
    ASSERT_EQ(names.size(), c.WalBytes.empty() ? 1u : 2u) << testing::PrintToString(names);
    // The first entry is the main file. Comparing inside EXPECT_TRUE keeps kilobytes of binary out
    // of a failure message.
    EXPECT_TRUE(aside.begin()->second == damaged) << "the set-aside file does not hold the damaged bytes";
    if (!c.WalBytes.empty()) {
        EXPECT_EQ(names[1], names[0] + "-wal");
        EXPECT_TRUE(aside.at(names[1]) == c.WalBytes);
    }
    EXPECT_NE(capture.Errors()[0].find(names[0]), std::string::npos) << capture.Errors()[0];

    // A fresh, empty, working store, which opens again without complaint.
    EXPECT_FALSE(store.HasKey("key-0"));
    // "key-0" comes from the real database and "a" from the foreign one: no old row may show
    // through.
    EXPECT_FALSE(store.HasKey("a"));
    store.SetString("After", "works");
    store.SetInt("Count", 3);
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("After"), "works");
    EXPECT_EQ(reopened.GetInt("Count"), 3);
    EXPECT_EQ(capture.ErrorCount(), 1);
}

// Each case fails at a different depth: no SQLite header at all, a header cut at 50 of its 100
// bytes, missing pages, a blank page, and a sound file with the wrong table.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreDamageTest,
    testing::Values(DamageCase{"Garbage", [] { return Garbage(8192); }, ""},
                    DamageCase{"TextFile", [] { return std::string("LevelStates=[1,2,3]\nLanguage=2\n"); },
                               ""},
                    DamageCase{"TruncatedHeader", [] { return RealDatabase().substr(0, 50); }, ""},
                    DamageCase{"TruncatedDatabase",
                               [] {
                                   const std::string real = RealDatabase();
                                   return real.substr(0, real.size() / 2);
                               },
                               ""},
                    // A page in the middle zeroed: the file opens and reads its header fine, only the check
                    // finds it.
                    DamageCase{"ZeroedPage",
                               [] {
                                   std::string real = RealDatabase();
                                   const std::size_t page = 4096;
                                   // Replaces bytes 12288 to 16383, the fourth page, with as many
                                   // zeros, so the file keeps its length.
                                   real.replace(page * 3, page, std::string(page, '\0'));
                                   return real;
                               },
                               ""},
                    DamageCase{"ForeignDatabase", ForeignDatabase, ""},
                    DamageCase{"GarbageWithJournal", [] { return Garbage(4096); }, Garbage(1000)}),
    [](const testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.Name); });

TEST(PreferenceStoreDamageTest, RepeatedDamageKeepsEveryDamagedCopy) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file, "broken " + std::to_string(i));
        // The store closes at the end of each round, before the next round overwrites the file.
        PreferenceStore store(file);
    }
    EXPECT_EQ(capture.ErrorCount(), 3);
    const auto aside = FilesStartingWith(directory.Path(), "preferences.db.corrupt-");
    std::vector<std::string> contents;
    for (const auto& [name, bytes] : aside) {
        contents.push_back(bytes);
    }
    // Set-aside names need not sort in the order the damage happened, so the contents are sorted
    // before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

// SQLite takes a zero-length file as a new, empty database, so nothing may be logged or set aside.
TEST(PreferenceStoreDamageTest, EmptyFileIsAFreshStoreNotDamage) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    WriteBytes(file, "");
    LogCapture capture;
    PreferenceStore store(file);
    store.SetInt("Language", 1);
    EXPECT_EQ(store.GetInt("Language"), 1);
    EXPECT_EQ(capture.ErrorCount(), 0);
    EXPECT_TRUE(FilesStartingWith(directory.Path(), "preferences.db.corrupt-").empty());
}
