/*
 * Checks what the save service does with the stored records when it starts. Construction reads six
 * records and then compares the stored version with the current one, 2. If they differ, saved
 * puzzles are copied to a key ending in the old version number, the list is emptied and the new
 * version is written. The language is kept apart as a plain integer preference, read and written
 * on request. Tests therefore fill the store first and construct the service afterwards, using a
 * restart where a value has to come back from storage.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/save/PuzzleGameSaveService.h"
#include "engine/runtime/Log.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::core {
namespace {

using engine::LogCapture;

// The order matters: the test with damaged records expects the error at position i to name the key
// at position i, so this list follows the order in which the service reads its records.
const char* const RecordKeys[] = {"LevelStates",  "SoundState", "EnergyState",
                                  "PuzzleStates", "Rated",      "Version"};

// The pieces join into one JSON array of two puzzles. Its members stand in the order the codec
// writes, without spaces, and tests compare the stored text with it character by character.
const char* const TwoPuzzles =
    R"([{"Id":{"Difficult":"Easy","Id":"a"},"PuzzleStructItem":null,"ItemStates":[]},)"
    R"({"Id":{"Difficult":"Hard","Id":"b"},"PuzzleStructItem":null,"ItemStates":[]}])";

class PuzzleGameSaveServiceTest : public ::testing::Test {
protected:
    // Exists before the test body runs and outlives any service made there, so a test can fill the
    // store ahead of construction.
    tests::ScratchDataDirectory data;
};

TEST_F(PuzzleGameSaveServiceTest, FirstRunStartsFromDefaultsAndWritesOnlyTheVersionCheck) {
    LogCapture log;
    PuzzleGameSaveService service;
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(service.LevelStates().Data().empty());
    EXPECT_EQ(service.SoundState().Data().SoundValue, 1.0f);
    EXPECT_EQ(service.SoundState().Data().MusicValue, 1.0f);
    EXPECT_EQ(service.EnergyState().Data().Count, 20);
    EXPECT_FALSE(service.Rated().Data().Rated);
    EXPECT_EQ(service.Version().Data().Version, 2u);
    // With no stored version the record reads as 0, which differs from 2, so the version check
    // writes the empty list and the new version even on a first run.
    EXPECT_EQ(data.Store().GetString("PuzzleStates"), "[]");
    EXPECT_EQ(data.Store().GetString("Version"), R"({"Version":2})");
    for (const char* key : {"LevelStates", "SoundState", "EnergyState", "Rated", "Language"}) {
        EXPECT_FALSE(data.Store().HasKey(key)) << key;
    }
    // There were no puzzles to lose, so no backup key appears.
    EXPECT_FALSE(data.Store().HasKey("PuzzleStates.v0"));
}

TEST_F(PuzzleGameSaveServiceTest, OlderSavedPuzzlesAreDroppedOnceAndKeptUnderABackupKey) {
    data.Store().SetString("Version", R"({"Version":1})");
    data.Store().SetString("PuzzleStates", TwoPuzzles);
    {
        // The inner scope ends this service before the restart, so the second one starts from
        // stored data alone.
        PuzzleGameSaveService service;
        EXPECT_TRUE(service.PuzzleStates().Data().empty());
        EXPECT_EQ(data.Store().GetString("PuzzleStates"), "[]");
        EXPECT_EQ(data.Store().GetString("Version"), R"({"Version":2})");
        // The suffix is the version found in the store, here 1.
        EXPECT_EQ(data.Store().GetString("PuzzleStates.v1"), TwoPuzzles);
        // A puzzle saved in the new format...
        auto state = std::make_unique<PuzzleState>();
        state->Id = PuzzleSaveKey{puzzle::Difficult::Medium, "c"};
        service.PuzzleStates().Data().push_back(std::move(state));
        service.PuzzleStates().Flush();
    }
    data.Restart();
    // ...survives the next start.
    PuzzleGameSaveService next;
    // The stored version is 2 by now, so the check leaves the list alone. Dropping the puzzles at
    // each start would lose the one just saved.
    ASSERT_EQ(next.PuzzleStates().Data().size(), 1u);
    EXPECT_EQ(next.PuzzleStates().Data()[0]->Id->Id, "c");
}

TEST_F(PuzzleGameSaveServiceTest, MissingVersionWithSavedPuzzlesKeepsThemUnderABackupKey) {
    data.Store().SetString("PuzzleStates", TwoPuzzles);
    PuzzleGameSaveService service;
    EXPECT_TRUE(service.PuzzleStates().Data().empty());
    // An absent version counts as 0, hence ".v0".
    EXPECT_EQ(data.Store().GetString("PuzzleStates.v0"), TwoPuzzles);
}

TEST_F(PuzzleGameSaveServiceTest, StoredRecordsAreReadBack) {
    // Without this line the version would read as 0 and the puzzles below would be moved to a
    // backup instead of being read.
    data.Store().SetString("Version", R"({"Version":2})");
    data.Store().SetString("PuzzleStates", TwoPuzzles);
    data.Store().SetString("SoundState", R"({"SoundValue":0.5,"MusicValue":0.0})");
    data.Store().SetString("Rated", R"({"Rated":true})");
    // The time is a tick count far beyond 32 bits, so it has to be read as a 64-bit integer.
    data.Store().SetString("EnergyState", R"({"LastSpendTime":638400000000000000,"Count":3})");
    data.Store().SetString("LevelStates", R"([{"Id":"a","Lock":false,"Passed":true}])");
    PuzzleGameSaveService service;
    EXPECT_EQ(service.PuzzleStates().Data().size(), 2u);
    EXPECT_EQ(service.SoundState().Data().SoundValue, 0.5f);
    EXPECT_TRUE(service.Rated().Data().Rated);
    EXPECT_EQ(service.EnergyState().Data().LastSpendTime, 638400000000000000);
    EXPECT_EQ(service.EnergyState().Data().Count, 3);
    ASSERT_EQ(service.LevelStates().Data().size(), 1u);
    EXPECT_TRUE(service.LevelStates().Data()[0]->Passed);
    // Nothing is written when the version is current.
    EXPECT_EQ(data.Store().GetString("PuzzleStates"), TwoPuzzles);
}

TEST_F(PuzzleGameSaveServiceTest, EveryRecordDamagedStillStartsAndKeepsEveryText) {
    std::map<std::string, std::string> damaged;
    for (const char* key : RecordKeys) {
        // Building the key into the broken text makes the six texts differ, for example {"Rated":
        // oops, so a backup stored under the wrong key would be noticed.
        damaged[key] = std::string("{\"") + key + "\": oops";
        data.Store().SetString(key, damaged[key]);
    }
    LogCapture log;
    PuzzleGameSaveService service;
    // The loop below indexes the errors by position, so a wrong count has to stop the test first.
    ASSERT_EQ(log.ErrorCount(), 6);
    for (std::size_t i = 0; i < std::size(RecordKeys); ++i) {
        const std::string key = RecordKeys[i];
        EXPECT_NE(log.Errors()[i].find("\"" + key + "\""), std::string::npos) << log.Errors()[i];
        EXPECT_EQ(data.Store().GetString(key + ".corrupt"), damaged[key]) << key;
    }
    EXPECT_EQ(service.SoundState().Data().MusicValue, 1.0f);
    EXPECT_EQ(service.EnergyState().Data().Count, 20);
    // The damaged version reads as 0, so the version check writes both records.
    EXPECT_EQ(data.Store().GetString("PuzzleStates"), "[]");
    EXPECT_EQ(data.Store().GetString("Version"), R"({"Version":2})");
}

TEST_F(PuzzleGameSaveServiceTest, LanguageIsAnIntegerPreferenceStoredAtOnce) {
    PuzzleGameSaveService service;
    // With nothing stored, the language is Undefine, not a default such as English.
    EXPECT_EQ(service.Language(), Language::Undefine);
    service.SetLanguage(Language::Japanese);
    // The number is in the store right after SetLanguage, with no flush call, unlike the records
    // held by adapters.
    EXPECT_EQ(data.Store().GetInt("Language"), 8);
    data.Restart();
    EXPECT_EQ(GameSaveService().Language(), Language::Japanese);
    // A number that names no language comes back as stored (the texts then show in English).
    data.Store().SetInt("Language", 57);
    // The stored number is turned into the enumeration without a range check, so code that
    // switches on the language must cope with values that have no name.
    EXPECT_EQ(static_cast<int>(GameSaveService().Language()), 57);
}

TEST_F(PuzzleGameSaveServiceTest, LanguageThatIsNotANumberIsKeptUnderTheBackupKeyAndLogged) {
    // Text under a key that should hold an integer. The read gives Undefine, logs one error naming
    // both the value and the backup key, and copies the text there.
    data.Store().SetString("Language", "Japanese");
    engine::LogCapture log;
    EXPECT_EQ(GameSaveService().Language(), Language::Undefine);
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.Errors()[0].find("\"Japanese\""), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("\"Language.corrupt\""), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(data.Store().GetString("Language.corrupt"), "Japanese");
    // The stored value stays until a language is chosen again.
    EXPECT_EQ(data.Store().GetString("Language"), "Japanese");
}

}  // namespace
}  // namespace tessera::core
