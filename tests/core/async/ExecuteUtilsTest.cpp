/*
 * Checks the progress values that DeltaUpdate hands to its callback. The first call, with 0, comes
 * before DeltaUpdate returns; after that each loop frame adds its delta time divided by the
 * duration, until a last call passes 1. Each test collects the values in `seen` and drives the
 * loop by hand, so the number of calls is the number of frames plus one, unless a cancellation
 * cuts the run short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/async/ExecuteUtils.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

namespace {

MainLoopOptions TenthSecondFrames() {
    return tessera::tests::FixedSteps(0.1f);
}

// Runs frames until the task ends (at most a limit) and returns how many ran.
int RunUntilDone(MainLoop& loop, const Task<>& task, int limit = 100) {
    return tessera::tests::RunUntilComplete(loop, task, {.MaxFrames = limit});
}

void ExpectProgress(const std::vector<float>& seen, const std::vector<float>& expected) {
    // Must be fatal: the loop below indexes both vectors by the same `i`.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The steps are sums of rounded floats and need a tolerance, while the final value has to
        // be exactly 1.
        EXPECT_NEAR(seen[i], expected[i], 1e-5) << "call " << i;
    }
    EXPECT_EQ(seen.back(), 1.0f) << "the last call passes exactly 1";
}

}  // namespace

TEST(ExecuteUtilsTest, HalfSecondAtATenthASecondPerFrameStepsByAFifth) {
    MainLoop loop(TenthSecondFrames());
    std::vector<float> seen;
    Task<> task = ExecuteUtils::DeltaUpdate([&](float progress) { seen.push_back(progress); }, 0.5f);
    EXPECT_EQ(seen, std::vector<float>{0.0f}) << "onUpdate(0) comes at once";
    EXPECT_EQ(RunUntilDone(loop, task), 5);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    ExpectProgress(seen, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
}

TEST(ExecuteUtilsTest, ScaledTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
    struct Case {
        bool useUnscaledDeltaTime;
        int frames;
    };
    // At half speed a 0.1 s frame counts as 0.05 s, so 0.5 s takes 10 frames in steps of 0.1.
    // Unscaled time keeps the full 0.1 s and needs 5 frames in steps of 0.2.
    for (const Case c : {Case{false, 10}, Case{true, 5}}) {
        MainLoop loop(TenthSecondFrames());
        Time::SetTimeScale(0.5f);
        std::vector<float> seen;
        Task<> task = ExecuteUtils::DeltaUpdate([&](float progress) { seen.push_back(progress); }, 0.5f, {},
                                                c.useUnscaledDeltaTime);
        EXPECT_EQ(RunUntilDone(loop, task), c.frames) << "unscaled " << c.useUnscaledDeltaTime;
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.frames + 1));
        EXPECT_NEAR(seen[1], c.useUnscaledDeltaTime ? 0.2f : 0.1f, 1e-5);
        EXPECT_EQ(seen.back(), 1.0f);
    }
}

TEST(ExecuteUtilsTest, DurationOfZeroOrLessFinishesInTheFirstFrameWithoutNaN) {
    struct Case {
        float duration;
        float timeScale;
    };
    // Zero duration with a time scale of 0 is the case where a plain division would be 0/0. The
    // smallest positive float is a real duration, so it belongs with the ones that wait.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{0.0f, 0.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                         Case{std::numeric_limits<float>::denorm_min(), 0.0f}}) {
        MainLoop loop(TenthSecondFrames());
        Time::SetTimeScale(c.timeScale);
        std::vector<float> seen;
        Task<> task =
            ExecuteUtils::DeltaUpdate([&](float progress) { seen.push_back(progress); }, c.duration);
        // Three frames are enough: the paused case never ends and gives one 0 at the start plus
        // one per frame, the four zeros below.
        const int frames = RunUntilDone(loop, task, 3);
        for (float progress : seen) {
            EXPECT_FALSE(std::isnan(progress)) << "duration " << c.duration;
        }
        // NaN compares false here, so it is expected to finish in one frame like zero and negative
        // durations.
        if (c.duration > 0.0f) {
            // A paused game does not move a real duration on, however short.
            EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f})) << "duration " << c.duration;
        } else {
            EXPECT_EQ(frames, 1) << "duration " << c.duration;
            EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f})) << "duration " << c.duration;
        }
    }
}

TEST(ExecuteUtilsTest, CancellationEndsTheRunAfterTheNextFrameWithoutAnotherCall) {
    MainLoop loop(TenthSecondFrames());
    CancellationTokenSource source;
    std::vector<float> seen;
    Task<> task =
        ExecuteUtils::DeltaUpdate([&](float progress) { seen.push_back(progress); }, 1.0f, source.Token());
    loop.RunFrame();
    loop.RunFrame();
    source.Cancel();
    EXPECT_FALSE(task.IsCompleted());
    loop.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
    // The call at the start and one for each of the two frames; the frame after Cancel adds none.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ExecuteUtilsTest, AlreadyCancelledTokenStillGivesTheFirstCall) {
    MainLoop loop(TenthSecondFrames());
    CancellationTokenSource source;
    source.Cancel();
    std::vector<float> seen;
    // With a duration of 0 the next frame would normally pass 1 and finish, so this also shows
    // that cancellation is looked at before completion.
    Task<> task =
        ExecuteUtils::DeltaUpdate([&](float progress) { seen.push_back(progress); }, 0.0f, source.Token());
    EXPECT_EQ(seen, std::vector<float>{0.0f});
    loop.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(seen, std::vector<float>{0.0f});
}
