// The exact stored text of every saved record.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/save/EnergyState.h"
#include "core/save/LevelState.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/save/PuzzleState.h"
#include "core/save/RateState.h"
#include "core/save/SoundState.h"
#include "core/save/VersionInfo.h"

namespace tessera::core {
namespace {

// Starts from a default T and lets FromJson fill it, so members the text leaves out keep their
// defaults. A JsonReadError is not caught here and fails the calling test.
template <class T>
T Read(const std::string& text) {
    T value{};
    FromJson(ParseJson(text), value);
    return value;
}

TEST(SavedRecordLayoutTest, DefaultRecordsHaveTheirDocumentedText) {
    // Comparing whole texts pins the names, the order and the spacing of the members. An Id that
    // was never set is written as null, not as an empty text or left out.
    EXPECT_EQ(ToJsonText(LevelState{}), R"({"Id":null,"Lock":false,"Passed":false})");
    EXPECT_EQ(ToJsonText(SoundState{}), R"({"SoundValue":1.0,"MusicValue":1.0})");
    EXPECT_EQ(ToJsonText(RateState{}), R"({"Rated":false})");
    EXPECT_EQ(ToJsonText(VersionInfo{}), R"({"Version":0})");
    EXPECT_EQ(ToJsonText(PuzzleState{}), R"({"Id":null,"PuzzleStructItem":null,"ItemStates":null})");
    // Two positions with different number kinds: the one inside Key is made of integers and prints
    // 0, while the piece's own is made of floats and prints 0.0.
    EXPECT_EQ(ToJsonText(PuzzleItemState{}),
              R"({"Key":{"PuzzleKey":{"Id":null,"Rotation":0},"Position":{"x":0,"y":0}},)"
              R"("Position":{"x":0.0,"y":0.0,"z":0.0},"Condition":"Buffer","Index":0})");
    // An empty list is written as [], unlike the ItemStates of a default PuzzleState above, which
    // is absent and so written as null.
    EXPECT_EQ(ToJsonText(LevelStateList{}), "[]");
}

TEST(SavedRecordLayoutTest, ExamplesFromThePlayersSide) {
    SoundState musicOff;
    musicOff.MusicValue = 0.0f;
    EXPECT_EQ(ToJsonText(musicOff), R"({"SoundValue":1.0,"MusicValue":0.0})");
    EXPECT_EQ(ToJsonText(RateState{true}), R"({"Rated":true})");
    EXPECT_EQ(ToJsonText(VersionInfo{2}), R"({"Version":2})");
    EnergyState energy;
    energy.LastSpendTime = 638400000000000000;
    energy.Count = 19;
    EXPECT_EQ(ToJsonText(energy), R"({"LastSpendTime":638400000000000000,"Count":19})");

    LevelStateList levels;
    // The list holds owning pointers, so each level is allocated on its own. The values are given
    // in member order: Id, Lock, Passed.
    levels.push_back(std::make_unique<LevelState>(LevelState{"city-1", false, true}));
    levels.push_back(std::make_unique<LevelState>(LevelState{"city-2", true, false}));
    EXPECT_EQ(ToJsonText(levels),
              R"([{"Id":"city-1","Lock":false,"Passed":true},{"Id":"city-2","Lock":true,"Passed":false}])");
}

// One puzzle with a member of each nested kind. As it must come back unchanged, it has no spaces,
// keeps the members in written order, names its enumerations and gives floats in their shortest
// form, such as -0.1 and 0.0.
const char* const SavedPuzzleText =
    R"([{"Id":{"Difficult":"Hard","Id":"sea-3"},)"
    R"("PuzzleStructItem":{"ItemPresets":[{"PuzzleKey":{"Id":"corner","Rotation":1},"Position":{"x":0,"y":0}},)"
    R"({"PuzzleKey":{"Id":"edge","Rotation":3},"Position":{"x":1,"y":0}}],"Size":{"x":2,"y":1}},)"
    R"("ItemStates":[{"Key":{"PuzzleKey":{"Id":"corner","Rotation":1},"Position":{"x":0,"y":0}},)"
    R"("Position":{"x":1.25,"y":-0.1,"z":-0.002},"Condition":"OnScene","Index":3},)"
    R"({"Key":{"PuzzleKey":{"Id":"edge","Rotation":3},"Position":{"x":1,"y":0}},)"
    R"("Position":{"x":0.0,"y":0.0,"z":0.0},"Condition":"Buffer","Index":0}]}])";

TEST(SavedRecordLayoutTest, ASavedPuzzleReadsAndWritesBackTheSameText) {
    const auto puzzles = Read<PuzzleStateList>(SavedPuzzleText);
    // An ASSERT, since the next line dereferences the first element.
    ASSERT_EQ(puzzles.size(), 1u);
    const PuzzleState& state = *puzzles[0];
    EXPECT_EQ(state.Id->Difficult, puzzle::Difficult::Hard);
    EXPECT_EQ(state.PuzzleStructItem->Size, engine::Vector2Int(2, 1));
    EXPECT_EQ(state.PuzzleStructItem->ItemPresets->at(1).PuzzleKey.Id, "edge");
    // Exact equality is right here: the text -0.1 reads back as the same float that the literal
    // -0.1f gives.
    EXPECT_EQ(state.ItemStates->at(0).Position.y, -0.1f);
    EXPECT_EQ(state.ItemStates->at(0).Condition, PuzzleItemStateCondition::OnScene);
    // Writing the whole list again catches a member that is read but not written, or written in
    // another place.
    EXPECT_EQ(ToJsonText(puzzles), SavedPuzzleText);
}

TEST(SavedRecordLayoutTest, ANumberedEnumerationIsWrittenBackByName) {
    // Numbers are accepted on reading, 2 being Hard here and Placed for the piece's condition, but
    // writing gives the name. A record stored with numbers thus changes its text once it is saved
    // again.
    const auto key = Read<PuzzleSaveKey>(R"({"Difficult":2,"Id":"a"})");
    EXPECT_EQ(key.Difficult, puzzle::Difficult::Hard);
    EXPECT_EQ(ToJsonText(key), R"({"Difficult":"Hard","Id":"a"})");
    const auto piece = Read<PuzzleItemState>(R"({"Condition":2})");
    EXPECT_EQ(piece.Condition, PuzzleItemStateCondition::Placed);
}

TEST(SavedRecordLayoutTest, NullsReadAsAbsent) {
    const auto puzzles = Read<PuzzleStateList>(R"([null,{"Id":null,"ItemStates":null}])");
    ASSERT_EQ(puzzles.size(), 2u);
    // A null in the list becomes a null pointer that keeps its place, so the size stays 2 and code
    // walking the list must check each element before using it.
    EXPECT_EQ(puzzles[0], nullptr);
    EXPECT_FALSE(puzzles[1]->Id.has_value());
    // PuzzleStructItem was missing from the text and Id was null; both are written as null, so the
    // difference between the two is not kept.
    EXPECT_EQ(ToJsonText(puzzles), R"([null,{"Id":null,"PuzzleStructItem":null,"ItemStates":null}])");
}

TEST(SavedRecordLayoutTest, EnergyWithoutATimeTakesTheMomentOfReading) {
    // The expected time is not known in advance, so the clock is read before and after and the
    // result has to lie between the two readings.
    const std::int64_t before = UtcNowTicks();
    const auto energy = Read<EnergyState>(R"({"Count":7})");
    const std::int64_t after = UtcNowTicks();
    EXPECT_EQ(energy.Count, 7);
    EXPECT_GE(energy.LastSpendTime, before);
    EXPECT_LE(energy.LastSpendTime, after);
}

TEST(SavedRecordLayoutTest, TicksCountFromTheYearOne) {
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    const auto unixTicks = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count() *
                           10;
    // A tick is 100 nanoseconds, which is why the microseconds above are multiplied by 10. Taking
    // away the ticks from year 1 to 1970 leaves a count that can be compared with the system
    // clock.
    const std::int64_t sinceUnix = UtcNowTicks() - 621355968000000000;
    // The tolerance is 10 seconds, at 10,000,000 ticks a second, as the two clock readings are not
    // taken at the same moment. Counts this large lose a few dozen ticks at most when turned into
    // double, which is far below that.
    EXPECT_NEAR(static_cast<double>(sinceUnix), static_cast<double>(unixTicks), 10.0 * 10'000'000);
}

}  // namespace
}  // namespace tessera::core
