/*
 * Checks how one saved record moves between the preference store and memory. An ObjectSaveAdapter
 * reads the text under its key when it is constructed, hands out the record through Data, and
 * writes it back only on Flush. Text it cannot read leads to the default record, a logged error
 * and a copy under a ".corrupt" key. A test therefore has to fill the store before it constructs
 * the adapter, and to start the log capture before that too.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/save/ObjectSaveAdapter.h"
#include "core/save/SoundState.h"
#include "engine/runtime/Log.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::core {
namespace {

using engine::LogCapture;

// Stores an SQL literal under `key` the way a hand edit of the file would, past the store's own
// setters (which only write text and integers).
void StoreRawValue(tests::ScratchDataDirectory& data, const std::string& key, const std::string& literal) {
    // The path is copied before Restart, and the file is then edited over a separate SQLite
    // connection.
    const std::string file = data.Store().File().string();
    data.Restart();
    sqlite3* db = nullptr;
    // An ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The literal goes in without quotes, so 42 reaches SQLite as a number and not as text.
    const std::string sql = "INSERT OR REPLACE INTO preferences (key, value) VALUES ('" + key + "', " + literal + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(ObjectSaveAdapterTest, AbsentEmptyOrNullTextGivesTheDefaultQuietly) {
    tests::ScratchDataDirectory data;
    data.Store().SetString("Empty", "");
    data.Store().SetString("Null", "null");
    LogCapture log;
    // A missing key, an empty text and a JSON null count as "nothing saved yet", not as damage.
    // Constructing the adapter does not create the key either.
    for (const char* key : {"Absent", "Empty", "Null"}) {
        ObjectSaveAdapter<SoundState> adapter(key);
        EXPECT_EQ(adapter.Data().MusicValue, 1.0f) << key;
        EXPECT_FALSE(adapter.StartedFromDamagedText());
    }
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(data.Store().HasKey("Absent"));
}

TEST(ObjectSaveAdapterTest, FlushWritesTheWholeRecordAndIsStableWhenRepeated) {
    tests::ScratchDataDirectory data;
    // The default record is changed in one field, yet the flushed text holds both, so the stored
    // record does not depend on defaults at the next read.
    ObjectSaveAdapter<SoundState> adapter("SoundState");
    adapter.Data().MusicValue = 0.0f;
    adapter.Flush();
    const std::string first = data.Store().GetString("SoundState");
    adapter.Flush();
    EXPECT_EQ(first, R"({"SoundValue":1.0,"MusicValue":0.0})");
    EXPECT_EQ(data.Store().GetString("SoundState"), first);

    // A restart before the second adapter makes the value come from what was stored and not from
    // the first adapter's memory.
    data.Restart();
    ObjectSaveAdapter<SoundState> again("SoundState");
    EXPECT_EQ(again.Data().MusicValue, 0.0f);
}

TEST(ObjectSaveAdapterTest, DamagedTextStartsFromTheDefaultAndIsKept) {
    tests::ScratchDataDirectory data;
    // This is well-formed JSON with a value of the wrong kind, which is treated as damage just
    // like broken syntax.
    data.Store().SetString("SoundState", R"({"SoundValue":"loud"})");
    LogCapture log;
    ObjectSaveAdapter<SoundState> adapter("SoundState");
    EXPECT_TRUE(adapter.StartedFromDamagedText());
    EXPECT_EQ(adapter.Data().SoundValue, 1.0f);
    // Stops here on a wrong count, because the next lines index the first error.
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.Errors()[0].find("\"SoundState\""), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("SoundValue: expected a number"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(data.Store().GetString("SoundState.corrupt"), R"({"SoundValue":"loud"})");
    // The damaged text stays in place until the owner writes the record.
    EXPECT_EQ(data.Store().GetString("SoundState"), R"({"SoundValue":"loud"})");
}

TEST(ObjectSaveAdapterTest, NumberInPlaceOfTheTextIsKeptUnderTheBackupKeyAndLogged) {
    const struct {
        const char* Literal;
        const char* Kept;
    } cases[] = {{"42", "42"}, {"2.5", "2.5"}, {"-7", "-7"}};
    for (const auto& c : cases) {
        // Each case gets its own directory; a backup left by the case before would already occupy
        // "SoundState.corrupt".
        tests::ScratchDataDirectory data;
        StoreRawValue(data, "SoundState", c.Literal);
        LogCapture log;
        ObjectSaveAdapter<SoundState> adapter("SoundState");
        EXPECT_TRUE(adapter.StartedFromDamagedText()) << c.Literal;
        EXPECT_EQ(adapter.Data().SoundValue, 1.0f);
        ASSERT_EQ(log.ErrorCount(), 1) << c.Literal;
        EXPECT_NE(log.Errors()[0].find("\"SoundState\""), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(std::string("the number ") + c.Kept), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(data.Store().GetString("SoundState.corrupt"), c.Kept) << c.Literal;
    }
}

TEST(ObjectSaveAdapterTest, EveryDistinctDamagedTextIsKeptOnce) {
    tests::ScratchDataDirectory data;
    LogCapture log;
    data.Store().SetString("SoundState", "{broken");
    // The first adapter keeps "{broken" under ".corrupt". The second meets the same text and adds
    // no key. The third meets "[1,2]", finds ".corrupt" holding something else and takes
    // ".corrupt.2". Errors are logged at each of the three starts, whether or not a new copy was
    // made.
    ObjectSaveAdapter<SoundState> first("SoundState");
    ObjectSaveAdapter<SoundState> sameAgain("SoundState");  // next start, nothing written meanwhile
    data.Store().SetString("SoundState", "[1,2]");
    ObjectSaveAdapter<SoundState> other("SoundState");
    EXPECT_EQ(data.Store().GetString("SoundState.corrupt"), "{broken");
    EXPECT_EQ(data.Store().GetString("SoundState.corrupt.2"), "[1,2]");
    EXPECT_FALSE(data.Store().HasKey("SoundState.corrupt.3"));
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(ObjectSaveAdapterTest, StoredVolumesAreKeptBetweenZeroAndOneAndNaNReadsAsFull) {
    tests::ScratchDataDirectory data;
    struct Case {
        const char* stored;
        float sound;
        float music;
    };
    // Values are pulled to the nearest end of the range: 1.5 and Infinity become 1, while -0.5 and
    // -Infinity become 0. NaN has no nearest end, as it compares false with any bound, so it needs
    // a result of its own, which is full volume.
    const Case cases[] = {
        {R"({"SoundValue":0.0,"MusicValue":0.25})", 0.0f, 0.25f},
        {R"({"SoundValue":1.5,"MusicValue":-0.5})", 1.0f, 0.0f},
        {R"({"SoundValue":"NaN","MusicValue":"Infinity"})", 1.0f, 1.0f},
        {R"({"SoundValue":"-Infinity","MusicValue":"NaN"})", 0.0f, 1.0f},
    };
    LogCapture log;
    for (const Case& c : cases) {
        data.Store().SetString("SoundState", c.stored);
        ObjectSaveAdapter<SoundState> adapter("SoundState");
        EXPECT_EQ(adapter.Data().SoundValue, c.sound) << c.stored;
        EXPECT_EQ(adapter.Data().MusicValue, c.music) << c.stored;
        // A volume out of range is corrected quietly: it counts neither as damage nor as an error,
        // so the other field of the record is kept.
        EXPECT_FALSE(adapter.StartedFromDamagedText()) << c.stored;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace tessera::core
