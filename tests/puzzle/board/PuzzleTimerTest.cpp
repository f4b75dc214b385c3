// The puzzle timer and best times: counting only while the puzzle is in play (not during the
// scatter, a pause or an overlay), carried across a save and a resume, kept out of records made
// without it, and the best time of a level and difficulty offered on completion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/JsonCodec.h"
#include "puzzle/board/PuzzleBestTimes.h"
#include "puzzle/board/PuzzleTimer.h"
#include "tests/puzzle/board/BoardSceneFixture.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemState;
using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

TEST(PuzzleTimerTest, CountsOnlyFramesThatBeginAndEndInPlay) {
    struct Case {
        const char* Name;
        std::vector<std::pair<float, bool>> Frames;  // delta, in play
        float Expected;
    };
    const std::vector<Case> cases{
        {"the first frame in play only starts the clock", {{1.0f, true}}, 0.0f},
        {"frames in play count", {{1.0f, true}, {0.5f, true}, {0.25f, true}}, 0.75f},
        {"the frame that ends a pause does not count",
         {{1.0f, true}, {9.0f, false}, {30.0f, true}, {1.0f, true}},
         1.0f},
        {"a frame out of play does not count", {{1.0f, true}, {1.0f, true}, {5.0f, false}}, 1.0f},
        {"no negative time", {{1.0f, true}, {-3.0f, true}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PuzzleTimer timer;
        // No saved time with the timer enabled: the clock begins at zero and Seconds() holds a
        // value, which is asserted below before it is dereferenced.
        timer.Start(std::nullopt, true);
        for (const auto& [delta, inPlay] : c.Frames) {
            timer.Tick(delta, inPlay);
        }
        ASSERT_TRUE(timer.Seconds());
        EXPECT_FLOAT_EQ(*timer.Seconds(), c.Expected);
    }
}

TEST(PuzzleTimerTest, InterruptDropsTheFrameThatBringsTheGameBack) {
    PuzzleTimer timer;
    // The saved 10 seconds are the starting point. The first tick only starts the clock and the
    // second makes 11. After Interrupt the 60 is dropped as a new first frame, and the last tick
    // makes 12.
    timer.Start(10.0f, true);
    timer.Tick(1.0f, true);
    timer.Tick(1.0f, true);
    timer.Interrupt();
    timer.Tick(60.0f, true);  // the frame after a resume spans the whole pause
    timer.Tick(1.0f, true);
    EXPECT_FLOAT_EQ(*timer.Seconds(), 12.0f);
}

// Seconds() is optional, and a disabled timer hands back exactly what it was started with: empty
// stays empty and does not turn into zero, and 42 stays 42. That difference lets a save leave the
// time out instead of recording a false zero.
TEST(PuzzleTimerTest, DisabledKeepsASavedTimeAndCountsNothing) {
    PuzzleTimer off;
    off.Start(std::nullopt, false);
    off.Tick(1.0f, true);
    off.Tick(1.0f, true);
    EXPECT_FALSE(off.Seconds()) << "a puzzle never timed has no time";

    PuzzleTimer kept;
    kept.Start(42.0f, false);
    kept.Tick(1.0f, true);
    kept.Tick(1.0f, true);
    EXPECT_EQ(kept.Seconds(), 42.0f) << "turning the timer off loses no time already counted";
}

TEST(PuzzleTimerTest, ADamagedSavedTimeStartsAgainFromZero) {
    // NaN needs a check of its own, since each ordered comparison with it is false and a plain
    // test for negative values lets it through. All three inputs give a time of zero, not an
    // absent one, because the timer is enabled.
    for (float damaged :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        PuzzleTimer timer;
        timer.Start(damaged, true);
        EXPECT_EQ(timer.Seconds(), 0.0f) << damaged;
    }
}

// Fractions are cut off, not rounded, so 59.9 stays at 0:59. 754.5 is 12 * 60 + 34.5 and reads
// 12:34. From 3600 on an hours part appears and minutes are padded to two digits: 3723 is 3600 + 2
// * 60 + 3, so 1:02:03. Negative and NaN input falls back to 0:00.
TEST(PuzzleTimerTest, FormatsMinutesAndHours) {
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, "0:00"},       {59.9f, "0:59"},
        {60.0f, "1:00"},      {754.5f, "12:34"},
        {3600.0f, "1:00:00"}, {3723.0f, "1:02:03"},
        {-1.0f, "0:00"},      {std::numeric_limits<float>::quiet_NaN(), "0:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(PuzzleTimer::Format(seconds), text) << seconds;
    }
}

// Best times go to the default preference store, so each test runs over a scratch directory of its
// own.
class PuzzleBestTimesTest : public ::testing::Test {
protected:
    ::tessera::tests::ScratchDataDirectory data;
};

// The key is difficulty plus level id, so Easy and Hard of level "a" hold separate times. Offer
// returns true only when it has stored a new best, which takes a strictly smaller time.
TEST_F(PuzzleBestTimesTest, KeepsTheFewestSecondsPerLevelAndDifficulty) {
    core::PuzzleGameSaveService store;
    PuzzleBestTimes best(store.BestTimes());
    const core::PuzzleSaveKey easy{Difficult::Easy, "a"};
    const core::PuzzleSaveKey hard{Difficult::Hard, "a"};
    EXPECT_FALSE(best.Best(easy));
    EXPECT_TRUE(best.Offer(easy, 90.0f)) << "the first time is the best";
    EXPECT_FALSE(best.Offer(easy, 120.0f));
    EXPECT_FALSE(best.Offer(easy, 90.0f)) << "a tie is not a new best";
    EXPECT_TRUE(best.Offer(easy, 75.5f));
    EXPECT_TRUE(best.Offer(hard, 300.0f));
    EXPECT_EQ(best.Best(easy), 75.5f);
    EXPECT_EQ(best.Best(hard), 300.0f);
    EXPECT_FALSE(best.Offer({Difficult::Easy, std::nullopt}, 1.0f)) << "no level, no record";
    EXPECT_FALSE(best.Offer(easy, std::numeric_limits<float>::quiet_NaN()));
    // No save is asked for here: the accepted offers have already reached the store. There is one
    // entry per key, with 75.5 in place of 90, and the refused offers left nothing behind.
    EXPECT_EQ(
        engine::PreferenceStore::Default().GetString("BestTimes"),
        R"([{"Id":{"Difficult":"Easy","Id":"a"},"Time":75.5},{"Id":{"Difficult":"Hard","Id":"a"},"Time":300.0}])");

    // A second service built over the same preferences plays the part of the next run of the game.
    core::PuzzleGameSaveService restarted;
    EXPECT_EQ(PuzzleBestTimes(restarted.BestTimes()).Best(easy), 75.5f) << "kept across a restart";
}

TEST_F(PuzzleBestTimesTest, DamagedEntriesAreNoBestTime) {
    // The first entry has no key and the second has a negative time. The third is sound but shares
    // its key with the second, so the lookup has to pass over the damaged entry and not stop at
    // the first match.
    engine::PreferenceStore::Default().SetString(
        "BestTimes", R"([{"Id":null,"Time":1.0},{"Id":{"Difficult":"Easy","Id":"a"},"Time":-4.0},)"
                     R"({"Id":{"Difficult":"Easy","Id":"a"},"Time":50.0}])");
    core::PuzzleGameSaveService store;
    PuzzleBestTimes best(store.BestTimes());
    EXPECT_EQ(best.Best({Difficult::Easy, "a"}), 50.0f);
    // The offer is compared with the valid 50. The lookup after it shows that the damaged entry
    // for the same key does not hide the new time either.
    EXPECT_TRUE(best.Offer({Difficult::Easy, "a"}, 40.0f));
    EXPECT_EQ(best.Best({Difficult::Easy, "a"}), 40.0f);
}

// An absent PlayTime is left out of the text altogether, whereas the other absent members are
// written as null. Records made without the timer therefore keep the text they had before the
// member existed.
TEST(PuzzleRecordTimeTest, RecordsWithoutATimeKeepTheirTextAndReadAsNoTime) {
    core::PuzzleState untimed;
    EXPECT_EQ(core::ToJsonText(untimed), R"({"Id":null,"PuzzleStructItem":null,"ItemStates":null})");
    core::PuzzleState timed;
    timed.PlayTime = 61.5f;
    EXPECT_EQ(core::ToJsonText(timed),
              R"({"Id":null,"PuzzleStructItem":null,"ItemStates":null,"PlayTime":61.5})");

    core::PuzzleState read;
    core::FromJson(core::ParseJson(R"({"Id":null,"PlayTime":61.5})"), read);
    EXPECT_EQ(read.PlayTime, 61.5f);
    core::PuzzleState fresh;
    core::FromJson(core::ParseJson(R"({"Id":{"Difficult":"Easy","Id":"a"},"ItemStates":[]})"), fresh);
    EXPECT_FALSE(fresh.PlayTime) << "an old record has no time";
}

// Remembers the time the board hands the completion overlay.
class TimeRecordingServices : public IPuzzleSceneServices {
public:
    // Finishes at once, so the completion sequence is not held up waiting for a video.
    engine::Task<> TryShowRewardVideo(Difficult, engine::CancellationToken) override { co_return; }
    bool RatePromptDue() const override { return false; }
    void ShowRateScreen() override {}
    void LogLevelComplete(const std::string&, const std::string&) override {}
    void ShowCompleteScreen() override {}
    // Shown is kept apart from Time so that a test can tell an overlay opened without a time from
    // one that was not opened at all.
    void ShowCompletionTime(const std::optional<CompletionTime>& time) override {
        Shown = true;
        Time = time;
    }
    void PlayCompletionSound() override {}

    bool Shown = false;
    std::optional<CompletionTime> Time;
};

// Runs the timer inside a whole board scene. The option is set through the same save service the
// scene resolves, and the tests that want a timer set it before showing the puzzle.
class PuzzleSceneTimerTest : public BoardSceneFixture {
protected:
    core::PuzzleGameSaveService& Store() {
        return *puzzle.Container().Resolve<core::PuzzleGameSaveService>();
    }
    void SetTimer(bool on) { Store().GameOptions().Data().Timer = on; }
    // -1 stands for no time and cannot be mistaken for a counted one, as the timer does not go
    // below zero.
    float Seconds() const { return board->Timer().Seconds().value_or(-1.0f); }
};

TEST_F(PuzzleSceneTimerTest, RunsOnlyInPlayAndStopsWhileTheGameIsPaused) {
    SetTimer(true);
    levels::LevelModel& shown = PublishedLevel(3, 2);
    ShowPuzzle(shown);
    // Only the last 0.1 seconds are play, so a clock that had also counted the scatter would be
    // well past the limit of 0.2 below.
    RunSeconds(board->ScatterDuration() + 0.1);
    EXPECT_LT(Seconds(), 0.2f) << "the opening scatter is not play";
    const float afterScatter = Seconds();

    RunSeconds(3.0);
    // Differences are compared from here on because the first reading depends on the frame in
    // which the scatter ended. The 0.05 leaves room for the length of single frames.
    EXPECT_NEAR(Seconds() - afterScatter, 3.0f, 0.05f);

    // The loop keeps running for five seconds after the notice, so it is the pause and not a lack
    // of frames that holds the clock.
    loop.Notices().RaisePause(true);
    RunSeconds(5.0);
    const float paused = Seconds();
    EXPECT_NEAR(paused - afterScatter, 3.0f, 0.05f) << "no time passes while the game is paused";
    loop.Notices().RaisePause(false);
    RunSeconds(1.0);
    EXPECT_NEAR(Seconds() - paused, 1.0f, 0.05f);
}

TEST_F(PuzzleSceneTimerTest, TheTimeSurvivesASaveAndAResume) {
    SetTimer(true);
    levels::LevelModel& shown = PublishedLevel(3, 2);
    ShowPuzzle(shown);
    // About four seconds of play follow the scatter, which the check for more than 3.5 below
    // relies on.
    RunSeconds(board->ScatterDuration() + 4.0);
    loop.Notices().RaisePause(true);  // pausing saves the board
    const float atPause = Seconds();
    const core::PuzzleState* record = saves->Find(shown, Difficult::Easy);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->PlayTime);
    EXPECT_FLOAT_EQ(*record->PlayTime, atPause);
    EXPECT_GT(atPause, 3.5f);
    loop.Notices().RaisePause(false);
    // The board is torn down before the same level is shown again, so the second showing has to
    // start from the saved record.
    board->CleanUp();

    ShowPuzzle(shown);
    // The record is looked up again instead of using the earlier pointer or atPause, so the
    // comparison is with what is stored at this moment.
    EXPECT_FLOAT_EQ(Seconds(), *saves->Find(shown, Difficult::Easy)->PlayTime)
        << "resumed from the saved time";
    const float resumed = Seconds();
    RunSeconds(2.0);
    EXPECT_NEAR(Seconds() - resumed, 2.0f, 0.05f) << "a restored board has no scatter: play goes on at once";
}

// SetTimer is not called, so this rests on the option being off by default. The stored text is
// searched as well as the record, so that not even a null PlayTime gets written.
TEST_F(PuzzleSceneTimerTest, WithTheTimerOffTheRecordHasNoTime) {
    levels::LevelModel& shown = PublishedLevel(3, 2);
    ShowPuzzle(shown);
    RunSeconds(board->ScatterDuration() + 1.0);
    board->Save();
    const core::PuzzleState* record = saves->Find(shown, Difficult::Easy);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->PlayTime);
    EXPECT_EQ(engine::PreferenceStore::Default().GetString("PuzzleStates").find("PlayTime"),
              std::string::npos);
}

TEST_F(PuzzleSceneTimerTest, AnOldRecordWithoutATimeResumesFromZero) {
    SetTimer(true);
    levels::LevelModel& shown = PublishedLevel(2, 2);
    // Each model draws its own structure, so the record is built from the cells of this probe.
    // That keeps the piece keys and positions consistent with the structure saved beside them.
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    SaveRecord(probe, {{cells[0], Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0}});
    ShowPuzzle(shown);
    EXPECT_EQ(board->Timer().Seconds(), 0.0f);
}

TEST_F(PuzzleSceneTimerTest, CompletionOffersTheTimeAsTheBestOfItsLevelAndDifficulty) {
    SetTimer(true);
    levels::LevelModel& shown = PublishedLevel(2, 2);
    // A slow best time is stored first, so the roughly two seconds played below must beat it and
    // must also report it as the previous best.
    PuzzleBestTimes(Store().BestTimes()).Offer({Difficult::Easy, shown.Def().Id}, 5000.0f);
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    // Three of the four pieces are already placed and the fourth waits in the buffer, so a single
    // drop completes the puzzle. A restored board has no scatter either, so the clock runs from
    // the start.
    SaveRecord(probe, {{cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},
                       {cells[1], Vector3(0.0f), PuzzleItemStateCondition::Placed, 1},
                       {cells[2], Vector3(0.0f), PuzzleItemStateCondition::Placed, 2},
                       {cells[3], Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0}});
    TimeRecordingServices services;
    board->SetServices(&services);
    ShowPuzzle(shown);
    RunSeconds(2.0);
    PuzzleItemViewModel& last = *panel->Pieces[0];
    panel->Take(last);
    // The target is the piece's own cell, taken from board space to world space and then to the
    // viewport coordinates the two drag calls expect. Dropping it exactly there makes the piece
    // fit.
    const Vector3 cell = board->PieceContainer().TransformPoint(
        board->PositionController().GetPuzzleItemPosition(*last.Model()));
    const Vector2 viewport(board->CameraController().Camera().WorldToViewportPoint(cell));
    board->ItemToScene(last, viewport);
    board->ItemPositionToScreen(last, viewport, true);
    // Gives the completion sequence time to reach the overlay. A clock still running would show
    // about 5 seconds here instead of 2.
    RunSeconds(3.0);

    ASSERT_TRUE(services.Shown);
    ASSERT_TRUE(services.Time);
    EXPECT_NEAR(services.Time->Seconds, 2.0f, 0.05f) << "the clock stopped with the last drop";
    EXPECT_EQ(services.Time->PreviousBest, 5000.0f);
    EXPECT_TRUE(services.Time->NewBest);
    // The time shown and the time stored are the same value, so the comparison is exact.
    EXPECT_EQ(PuzzleBestTimes(Store().BestTimes()).Best({Difficult::Easy, shown.Def().Id}),
              services.Time->Seconds);
    // The board holds only a pointer to services, a local that is destroyed before the fixture, so
    // it is detached first.
    board->SetServices(nullptr);
}

TEST_F(PuzzleSceneTimerTest, AnUntimedCompletionShowsNoTimeAndKeepsNoRecord) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    PuzzleModel probe(shown, Difficult::Easy);
    const auto& cells = *probe.Struct.ItemPresets;
    // All four pieces are saved as placed, so the puzzle completes on being shown, without a drop.
    SaveRecord(probe, {{cells[0], Vector3(0.0f), PuzzleItemStateCondition::Placed, 0},
                       {cells[1], Vector3(0.0f), PuzzleItemStateCondition::Placed, 1},
                       {cells[2], Vector3(0.0f), PuzzleItemStateCondition::Placed, 2},
                       {cells[3], Vector3(0.0f), PuzzleItemStateCondition::Placed, 3}});
    TimeRecordingServices services;
    board->SetServices(&services);
    ShowPuzzle(shown);
    RunSeconds(1.0);
    ASSERT_TRUE(services.Shown);
    // The overlay opens all the same, with an empty time, and the list of best times stays empty:
    // an untimed game must not leave a zero that no later time could beat.
    EXPECT_FALSE(services.Time);
    EXPECT_TRUE(Store().BestTimes().Data().empty());
    board->SetServices(nullptr);
}

}  // namespace
}  // namespace tessera::puzzle::tests
