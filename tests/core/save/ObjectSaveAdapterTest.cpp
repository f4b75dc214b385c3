#include <gtest/gtest.h>

#include "core/save/ObjectSaveAdapter.h"
#include "core/save/SoundState.h"
#include "engine/runtime/Log.h"
#include "tests/core/save/ScratchDataDirectory.h"

namespace tessera::core {
namespace {

using engine::LogCapture;

TEST(ObjectSaveAdapterTest, AbsentEmptyOrNullTextGivesTheDefaultQuietly) {
    tests::ScratchDataDirectory data;
    data.Store().SetString("Empty", "");
    data.Store().SetString("Null", "null");
    LogCapture log;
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
    ObjectSaveAdapter<SoundState> adapter("SoundState");
    adapter.Data().MusicValue = 0.0f;
    adapter.Flush();
    const std::string first = data.Store().GetString("SoundState");
    adapter.Flush();
    EXPECT_EQ(first, R"({"SoundValue":1.0,"MusicValue":0.0})");
    EXPECT_EQ(data.Store().GetString("SoundState"), first);

    data.Restart();
    ObjectSaveAdapter<SoundState> again("SoundState");
    EXPECT_EQ(again.Data().MusicValue, 0.0f);
}

TEST(ObjectSaveAdapterTest, DamagedTextStartsFromTheDefaultAndIsKept) {
    tests::ScratchDataDirectory data;
    data.Store().SetString("SoundState", R"({"SoundValue":"loud"})");
    LogCapture log;
    ObjectSaveAdapter<SoundState> adapter("SoundState");
    EXPECT_TRUE(adapter.StartedFromDamagedText());
    EXPECT_EQ(adapter.Data().SoundValue, 1.0f);
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.Errors()[0].find("\"SoundState\""), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("SoundValue: expected a number"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(data.Store().GetString("SoundState.corrupt"), R"({"SoundValue":"loud"})");
    // The damaged text stays in place until the owner writes the record.
    EXPECT_EQ(data.Store().GetString("SoundState"), R"({"SoundValue":"loud"})");
}

TEST(ObjectSaveAdapterTest, EveryDistinctDamagedTextIsKeptOnce) {
    tests::ScratchDataDirectory data;
    LogCapture log;
    data.Store().SetString("SoundState", "{broken");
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
        EXPECT_FALSE(adapter.StartedFromDamagedText()) << c.stored;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace tessera::core
