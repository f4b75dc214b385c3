/*
 * Checks how a FramePacer decides what to do between two frames: rest until input or a deadline
 * (Idle), sleep off the rest of a capped frame (Cap), or go straight on (None). Demand sources,
 * holds and frame requests feed that decision, and the soonest need wins. The first tests drive a
 * pacer by hand through EventWaiter and Sleeper hooks that only record the seconds asked for. The
 * later ones use the pacer inside a MainLoop, where coroutines and worker jobs are the demand and
 * the loop itself does the waiting.
 */
#include "engine/runtime/FramePacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"

using namespace tessera::engine;

namespace {

// A pacer whose waits are recorded instead of slept, so no test depends on the clock.
struct RecordingPacer {
    FramePacer pacer;
    std::vector<double> eventWaits;
    std::vector<double> sleeps;

    RecordingPacer() {
        // Both hooks capture this, so a RecordingPacer must stay where it was built: a copy's
        // hooks would still write to the first one's vectors.
        pacer.EventWaiter = [this](double seconds) { eventWaits.push_back(seconds); };
        pacer.Sleeper = [this](double seconds) { sleeps.push_back(seconds); };
    }

    // A frame that began long ago: the cap has nothing left to wait out.
    // Then the next frame begins, as the loop does.
    FramePacer::Wait AfterLongFrame(bool allowIdle = true) {
        const FramePacer::Wait wait =
            pacer.WaitForNextFrame(FramePacer::Clock::now() - std::chrono::seconds(1), allowIdle);
        pacer.BeginFrame();
        return wait;
    }
    // A frame that just began: a capped frame still has most of its time left.
    FramePacer::Wait AfterShortFrame(bool allowIdle = true) {
        const FramePacer::Wait wait = pacer.WaitForNextFrame(FramePacer::Clock::now(), allowIdle);
        pacer.BeginFrame();
        return wait;
    }
    // The frame after an active one is always drawn; this settles that.
    void Settle() { AfterLongFrame(); }
};

}  // namespace

TEST(FramePacerTest, TheSoonestDemandDecides) {
    struct Case {
        const char* name;
        std::vector<double> demands;
        double expected;
    };
    const Case cases[] = {
        {"no sources", {}, FramePacer::Never},
        {"nothing moves", {FramePacer::Never, FramePacer::Never}, FramePacer::Never},
        {"music and a timer", {0.25, 2.0}, 0.25},
        {"one tween among idle sources", {FramePacer::Never, FramePacer::Now, 0.25}, FramePacer::Now},
        {"an overdue timer counts as now", {-1.0}, FramePacer::Now},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        for (double demand : c.demands) {
            // The demand is captured by value because the source is called after this loop has
            // ended.
            pacer.AddDemand([demand] { return demand; });
        }
        // An overdue -1.0 comes back as Now itself, so callers do not have to deal with negative
        // waits.
        EXPECT_EQ(pacer.SecondsUntilNeeded(), c.expected) << c.name;
    }
}

TEST(FramePacerTest, AtRestItWaitsForInputAndBusyItOnlyCaps) {
    struct Case {
        const char* name;
        double demand;
        bool allowIdle;
        FramePacer::Wait expected;
        std::optional<double> eventWait;
    };
    const Case cases[] = {
        {"nothing moves", FramePacer::Never, true, FramePacer::Wait::Idle, FramePacer::Never},
        {"music plays", 0.25, true, FramePacer::Wait::Idle, 0.25},
        {"a tween runs", FramePacer::Now, true, FramePacer::Wait::None, std::nullopt},
        {"a run of set frames never rests", FramePacer::Never, false, FramePacer::Wait::None, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordingPacer recording;
        double demand = FramePacer::Never;
        // Captured by reference, so the one source can be silent while the pacer settles and then
        // report the demand of the case.
        recording.pacer.AddDemand([&demand] { return demand; });
        recording.Settle();
        // Drops whatever Settle() waited, so that the counts below belong to the one frame under
        // test.
        recording.eventWaits.clear();
        demand = c.demand;
        const FramePacer::Wait wait = recording.AfterLongFrame(c.allowIdle);
        EXPECT_EQ(wait, c.expected) << c.name;
        // An Idle case must wait exactly once, for the time of its demand; a None case must not
        // touch the event waiter at all.
        if (c.eventWait) {
            ASSERT_EQ(recording.eventWaits.size(), 1u) << c.name;
            EXPECT_EQ(recording.eventWaits[0], *c.eventWait) << c.name;
        } else {
            EXPECT_TRUE(recording.eventWaits.empty()) << c.name;
        }
    }
}

TEST(FramePacerTest, OneMoreFrameFollowsTheLastActiveOne) {
    RecordingPacer recording;
    bool tweening = true;
    // The source follows the flag, so the three calls below see an active frame, the one owed
    // after it, and then rest.
    recording.pacer.AddDemand([&tweening] { return tweening ? FramePacer::Now : FramePacer::Never; });
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::None);
    tweening = false;
    // The tween ended during the last frame: that frame's end state is drawn before resting.
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::None);
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::Idle);
}

TEST(FramePacerTest, HoldsAndRequestsKeepFramesComing) {
    RecordingPacer recording;
    recording.Settle();
    {
        FramePacer::Hold hold = recording.pacer.KeepFramesComing();
        // Moving hands the hold on: frames keep coming through moved, although hold has been
        // emptied. Both go at the end of the block, and the hold ends there.
        FramePacer::Hold moved = std::move(hold);
        EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::None);
        EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::None);
    }
    // The last held frame was active, so one more is owed before the pacer can rest.
    recording.Settle();
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::Idle);
    recording.pacer.RequestFrame();
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::None);
    recording.Settle();
    // A request is for one frame only.
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::Idle);

    recording.eventWaits.clear();
    recording.pacer.RequestFrameWithin(0.5);
    recording.pacer.RequestFrameWithin(0.75);  // the sooner one holds
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::Idle);
    EXPECT_EQ(recording.AfterLongFrame(), FramePacer::Wait::Idle);
    // The first wait uses up both requests. The second is Never, so the 0.75 s request is not left
    // over to wake the pacer later.
    EXPECT_EQ(recording.eventWaits, (std::vector<double>{0.5, FramePacer::Never}));
}

TEST(FramePacerTest, WithoutVsyncFramesAreCappedAndWithItNot) {
    RecordingPacer recording;
    // The hold keeps the pacer from resting, so only the cap and the display setting decide the
    // results below.
    auto hold = recording.pacer.KeepFramesComing();
    EXPECT_EQ(recording.AfterShortFrame(), FramePacer::Wait::Cap);
    ASSERT_EQ(recording.sleeps.size(), 1u);
    // Part of the frame has already passed when the pacer looks at the clock, so the sleep is
    // above zero and at most one whole capped frame.
    EXPECT_GT(recording.sleeps[0], 0.0);
    EXPECT_LE(recording.sleeps[0], 1.0 / FramePacer::DefaultFrameRateCap);

    // A cap of zero means no cap.
    recording.pacer.SetFrameRateCap(0.0);
    EXPECT_EQ(recording.AfterShortFrame(), FramePacer::Wait::None);
    recording.pacer.SetFrameRateCap(30.0);
    // When presenting already waits for the display, even a cap of 30 adds no sleep; the count of
    // sleeps staying at 1 confirms it.
    recording.pacer.SetPresentWaitsForDisplay(true);
    EXPECT_EQ(recording.AfterShortFrame(), FramePacer::Wait::None);
    EXPECT_EQ(recording.sleeps.size(), 1u);
}

// EventWaiter is left unset here. Nothing is in demand, so the pacer would otherwise rest, but
// with no way to be woken by input it has to go on. The frame start lies a second back so that the
// cap adds no sleep either.
TEST(FramePacerTest, WithoutAnInputSourceItNeverRests) {
    FramePacer pacer;
    std::vector<double> sleeps;
    pacer.Sleeper = [&sleeps](double seconds) { sleeps.push_back(seconds); };
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(pacer.WaitForNextFrame(FramePacer::Clock::now() - std::chrono::seconds(1), true),
                  FramePacer::Wait::None);
    }
    EXPECT_TRUE(sleeps.empty());
}

namespace {

// The flag is held by reference across the wait, so it must outlive the task.
Task<> WaitThenFinish(double seconds, bool& finished) {
    co_await WaitSeconds{seconds};
    finished = true;
}

Task<> PollEveryFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
}

}  // namespace

TEST(FramePacerTest, TheLoopReportsItsCoroutinesAndWorkers) {
    MainLoop loop;
    FramePacer& pacer = loop.Pacer();
    EXPECT_EQ(pacer.SecondsUntilNeeded(), FramePacer::Never);

    bool finished = false;
    Task<> timed = WaitThenFinish(4.0, finished);
    EXPECT_NEAR(pacer.SecondsUntilNeeded(), 4.0, 1e-9);
    // Game time runs at half speed: the wait ends twice as late in real time.
    Time::SetTimeScale(0.5f);
    // Demand is in real seconds: 4 s of game time at scale 0.5 take 4 / 0.5 = 8 s.
    EXPECT_NEAR(pacer.SecondsUntilNeeded(), 8.0, 1e-9);
    Time::SetTimeScale(0.0f);
    // At scale zero game time stands still and the wait cannot end, so it asks for no frame.
    EXPECT_EQ(pacer.SecondsUntilNeeded(), FramePacer::Never);
    // Back to normal speed, since the expectation after the frames below takes game and real
    // seconds as equal.
    Time::SetTimeScale(1.0f);

    Task<> polling = PollEveryFrame(2);
    EXPECT_EQ(pacer.SecondsUntilNeeded(), FramePacer::Now);
    // Two waits for the next frame need at least two frames. After three the polling has ended,
    // and the timed wait alone sets the demand: 4 s less the game time that has passed.
    loop.RunFrame();
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_TRUE(polling.IsCompleted());
    EXPECT_NEAR(pacer.SecondsUntilNeeded(), 4.0 - Time::GameTime(), 1e-3);

    std::atomic<bool> release = false;
    // The job spins until released, so it is certain to be unfinished when the demand is read. The
    // flag is atomic because two threads use it.
    auto job = loop.Workers().Run([&release] {
        while (!release) {
            std::this_thread::yield();
        }
    });
    EXPECT_EQ(pacer.SecondsUntilNeeded(), FramePacer::Now);
    release = true;
    // The job refers to release on this stack, so it has to end before the test does.
    loop.Workers().WaitIdle();
    EXPECT_GT(pacer.SecondsUntilNeeded(), 0.0);
}

TEST(FramePacerTest, FixedStepRunsNeverWait) {
    MainLoop loop(MainLoopOptions{.FixedFrameStep = 1.0f / 60.0f});
    int waits = 0;
    // Both hooks count into the same variable, so a wait of either kind would show.
    loop.Pacer().EventWaiter = [&waits](double) { ++waits; };
    loop.Pacer().Sleeper = [&waits](double) { ++waits; };
    loop.Run(20);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(Time::FrameCount(), 20);
}

TEST(FramePacerTest, ARunAtRestWaitsForInputBetweenFrames) {
    MainLoop loop;
    std::vector<double> waits;
    loop.Pacer().Sleeper = [](double) {};
    loop.Pacer().EventWaiter = [&](double seconds) {
        waits.push_back(seconds);
        // The waits come before frames 3, 4 and 5. Quitting is asked for during the third, and
        // frame 5 still runs, which gives the count of 5.
        if (waits.size() == 3) {
            loop.RequestQuit();
        }
    };
    loop.Run();
    // The second frame always follows the first; from then on every frame waits for input, and
    // the one the input came in for is drawn.
    EXPECT_EQ(waits, (std::vector<double>{FramePacer::Never, FramePacer::Never, FramePacer::Never}));
    EXPECT_EQ(Time::FrameCount(), 5);
}
