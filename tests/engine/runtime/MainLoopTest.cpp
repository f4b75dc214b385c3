/*
 * Checks the MainLoop: the order of a frame's phases, the clocks it advances, and when waiting
 * coroutines resume. Most tests fix the length of a frame, so game time and frame counts come out
 * the same on each run. Work is attached with On() or started as a Task, and RunFrame() then moves
 * it forward; a coroutine continues only while frames are being run. The last tests cover failing
 * hooks, quitting, and notices, which reach their handlers without a frame.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;

namespace {
MainLoopOptions Step(float seconds) {
    return tessera::tests::FixedSteps(seconds);
}
}  // namespace

TEST(MainLoopTest, PhasesRunInFrameOrder) {
    MainLoop loop(Step(1.0f / 60.0f));
    std::vector<FramePhase> seen;
    // The hooks are added in a scrambled order, so the order seen can come only from the loop.
    for (FramePhase phase : {FramePhase::Present, FramePhase::Input, FramePhase::Layout, FramePhase::Update,
                             FramePhase::FixedStep, FramePhase::PointerDispatch, FramePhase::Render,
                             FramePhase::Tweens, FramePhase::LateUpdate}) {
        loop.On(phase, [&seen, phase] { seen.push_back(phase); });
    }
    loop.RunFrame();
    EXPECT_EQ(seen,
              (std::vector<FramePhase>{FramePhase::Input, FramePhase::PointerDispatch, FramePhase::FixedStep,
                                       FramePhase::Update, FramePhase::Tweens, FramePhase::LateUpdate,
                                       FramePhase::Layout, FramePhase::Render, FramePhase::Present}));
}

TEST(MainLoopTest, FixedStepsFollowGameTimeAtSixtyASecond) {
    struct Case {
        float frame;
        int frames;
        int steps;
    };
    // Each case covers one second of game time and so 60 steps: one a frame at 1/60 s, six a frame
    // at 0.1 s, and one every second frame at 1/120 s.
    for (const Case c : {Case{1.0f / 60.0f, 60, 60}, Case{0.1f, 10, 60}, Case{1.0f / 120.0f, 120, 60}}) {
        MainLoop loop(Step(c.frame));
        int steps = 0;
        loop.On(FramePhase::FixedStep, [&] { ++steps; });
        for (int i = 0; i < c.frames; ++i) {
            loop.RunFrame();
        }
        EXPECT_EQ(steps, c.steps) << "frame " << c.frame;
        EXPECT_NEAR(Time::GameTime(), 1.0, 1e-4);
    }
}

TEST(MainLoopTest, LongFrameIsCutAndScaled) {
    MainLoop loop(Step(2.0f));
    Time::SetTimeScale(0.5f);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
    // The 2 s frame is first cut to the maximum and then halved by the time scale. The unscaled
    // delta and real time keep the full 2 s.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5f);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_NEAR(Time::RealTime(), 2.0, 1e-6);
}

TEST(MainLoopTest, NextFrameWaitResumesInTheFollowingFramesPerFramePass) {
    MainLoop loop(Step(1.0f / 60.0f));
    std::vector<std::int64_t> resumedAt;
    // The captures live in the lambda object, not in the coroutine, so op must stay alive until
    // its task has finished.
    auto op = [&]() -> Task<> {
        co_await NextFrame();
        resumedAt.push_back(Time::FrameCount());
        co_await NextFrame();
        resumedAt.push_back(Time::FrameCount());
    };
    // Started from the pointer-dispatch phase of frame 1: the next frame is frame 2.
    Task<> task;
    loop.On(FramePhase::PointerDispatch, [&] {
        // The hook runs in each frame; the check starts the coroutine just once.
        if (Time::FrameCount() == 1) {
            task = op();
        }
    });
    tessera::tests::RunFrames(loop, 4);
    // The fourth frame is run to show that nothing resumes a third time.
    EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{2, 3}));
}

TEST(MainLoopTest, WaitSecondsUsesGameTime) {
    MainLoop loop(Step(0.1f));
    Time::SetTimeScale(0.5f);
    std::int64_t doneAt = 0;
    auto op = [&]() -> Task<> {
        // A frame gives 0.1 * 0.5 = 0.05 s of game time, so 0.3 s are reached in frame 6. The
        // limit of 10 frames keeps a wait that never ends from hanging the test.
        co_await WaitSeconds(0.3);
        doneAt = Time::FrameCount();
    };
    Task<> task = op();
    tessera::tests::RunUntil(loop, [&] { return doneAt != 0; }, {.MaxFrames = 10});
    EXPECT_EQ(doneAt, 6) << "0.05 s of game time a frame";
}

TEST(MainLoopTest, WorkerJobContinuesOnTheMainThreadInALaterFrame) {
    MainLoop loop(Step(1.0f / 60.0f));
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread;
    std::thread::id continuedOn;
    std::int64_t continuedAt = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto op = [&]() -> Task<int> {
        const int value = co_await loop.Workers().RunAsync([&] {
            // The job is held back until the first frame is over; otherwise a fast worker could
            // finish early and the check for an uncompleted task would depend on timing.
            released.wait();
            workerThread = std::this_thread::get_id();
            return 21;
        });
        continuedOn = std::this_thread::get_id();
        continuedAt = Time::FrameCount();
        co_return value * 2;
    };
    Task<int> task = op();
    loop.RunFrame();
    EXPECT_FALSE(task.IsCompleted());
    release.set_value();
    // This ends only the worker's part. The coroutine goes on in the next RunFrame(), on the main
    // thread, hence frame 2.
    loop.Workers().WaitIdle();
    loop.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(continuedOn, mainThread);
    EXPECT_EQ(continuedAt, 2);
}

TEST(MainLoopTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    MainLoop loop(Step(1.0f / 60.0f));
    LogCapture log;
    bool rendered = false;
    // The exception must end neither this frame nor the test: Render comes later in the same frame
    // and still has to run, while the message goes to the log.
    loop.On(FramePhase::Update, [] { throw std::runtime_error("update broke"); });
    loop.On(FramePhase::Render, [&] { rendered = true; });
    loop.RunFrame();
    EXPECT_TRUE(rendered);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"update broke"});
}

TEST(MainLoopTest, RunStopsOnQuitAndRaisesTheQuitNoticeOnce) {
    MainLoop loop(Step(1.0f / 60.0f));
    int quits = 0;
    loop.Notices().EventQuit.Add([&] { ++quits; });
    loop.On(FramePhase::Update, [&] {
        if (Time::FrameCount() == 3) {
            loop.RequestQuit();
        }
    });
    // The 10 is only an upper limit; the request made in frame 3 ends the run there.
    loop.Run(10);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_EQ(quits, 1);
}

TEST(MainLoopTest, PauseNoticeIsDeliveredOncePerChange) {
    MainLoop loop(Step(1.0f / 60.0f));
    std::vector<bool> pauses;
    int lowMemory = 0;
    loop.Notices().EventPause.Add([&](bool paused) { pauses.push_back(paused); });
    loop.Notices().EventLowMemory.Add([&] { ++lowMemory; });
    loop.Notices().RaisePause(true);
    // Raising the state already in force is not a change, so true, true, false reaches the handler
    // as true, false.
    loop.Notices().RaisePause(true);
    loop.Notices().RaisePause(false);
    loop.Notices().RaiseLowMemory();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(lowMemory, 1);
}
