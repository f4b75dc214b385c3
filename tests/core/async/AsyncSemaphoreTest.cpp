/*
 * Checks how holds are taken, freed and waited for. WaitOne completes at once while a hold is
 * free; otherwise its task looks again in the loop's fixed steps, so time passes for a waiter only
 * when frames run. FreeOne lowers the count immediately, and the waiter that gets the hold raises
 * it again. The last test shows that the variant with a delay releases just as promptly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/async/AsyncSemaphore.h"
#include "core/async/AsyncSemaphoreFreeWithDelay.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "tests/support/TestLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

namespace {

// Frames of 1/120 s: a fixed step (1/60 s) runs only in every second frame, so a frame that
// passes without a step shows that waiters look at fixed steps, not at frames.
MainLoopOptions HalfStepFrames() {
    return tessera::tests::FixedSteps(1.0f / 120.0f);
}

// Counts the loop's fixed steps; a waiter resumed in a step sees that step's number.
struct StepCounter {
    // The loop's callback keeps `this`, so the counter must stay where it is for as long as the
    // loop runs frames.
    explicit StepCounter(MainLoop& loop) {
        loop.On(FramePhase::FixedStep, [this] { ++Steps; });
    }
    int Steps = 0;
};

}  // namespace

TEST(AsyncSemaphoreTest, TakesUpToMaxAtOnceThenTheNextWaiterTakesInTheFirstFixedStepAfterAFree) {
    MainLoop loop(HalfStepFrames());
    StepCounter counter(loop);
    AsyncSemaphore semaphore(6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(semaphore.WaitOne().IsCompletedSuccessfully()) << "take " << i + 1;
    }
    std::vector<int> takenAtStep;
    auto waiter = [&]() -> Task<> {
        co_await semaphore.WaitOne();
        takenAtStep.push_back(counter.Steps);
    };
    Task<> seventh = waiter();
    Task<> eighth = waiter();
    // Four frames of 1/120 s make two fixed steps, and both waiters stay blocked through them.
    tessera::tests::RunFrames(loop, 4);
    ASSERT_EQ(counter.Steps, 2);
    EXPECT_TRUE(takenAtStep.empty());

    semaphore.FreeOne();
    EXPECT_EQ(semaphore.Current(), 5);
    loop.RunFrame();
    EXPECT_TRUE(takenAtStep.empty()) << "a frame without a fixed step";
    // Frame 5 had no fixed step and frame 6 brings step 3, the number recorded below.
    loop.RunFrame();
    EXPECT_EQ(takenAtStep, std::vector<int>{3}) << "one free hold goes to exactly one waiter";
    EXPECT_EQ(semaphore.Current(), 6);
    // Exactly one of the two is done; which one is left open.
    EXPECT_NE(seventh.IsCompleted(), eighth.IsCompleted());
}

TEST(AsyncSemaphoreTest, CancelledWaiterEndsAfterAFixedStepWithoutTakingAHold) {
    MainLoop loop(HalfStepFrames());
    AsyncSemaphore semaphore(1);
    CancellationTokenSource source;
    // Cancelled before either wait, so the two results differ only by whether a hold was free.
    source.Cancel();

    Task<> taken = semaphore.WaitOne(source.Token());
    EXPECT_TRUE(taken.IsCompletedSuccessfully()) << "a free hold is taken without looking at the token";
    Task<> waiting = semaphore.WaitOne(source.Token());
    EXPECT_FALSE(waiting.IsCompleted());
    loop.RunFrame();
    EXPECT_FALSE(waiting.IsCompleted()) << "no fixed step yet";
    loop.RunFrame();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(semaphore.Current(), 1);
}

TEST(AsyncSemaphoreTest, FreeWithoutAHoldIsRejectedAndKeepsTheLimit) {
    MainLoop loop(HalfStepFrames());
    AsyncSemaphore semaphore(1);
    EXPECT_THROW(semaphore.FreeOne(), std::logic_error);
    EXPECT_EQ(semaphore.Current(), 0);
    EXPECT_TRUE(semaphore.WaitOne().IsCompleted());
    EXPECT_FALSE(semaphore.WaitOne().IsCompleted()) << "still one holder at most";
}

TEST(AsyncSemaphoreTest, MaxBelowOneIsRejected) {
    for (int max : {0, -1}) {
        // The braces matter: with parentheses the statement would declare a variable named `max`.
        EXPECT_THROW(AsyncSemaphore{max}, ArgumentOutOfRangeError) << max;
    }
}

TEST(AsyncSemaphoreFreeWithDelayTest, ReleasesAtOnceAndKeepsItsDelay) {
    MainLoop loop(HalfStepFrames());
    AsyncSemaphoreFreeWithDelay semaphore(1, 0.1f);
    EXPECT_FLOAT_EQ(semaphore.Delay(), 0.1f);
    EXPECT_TRUE(semaphore.WaitOne().IsCompleted());
    AsyncSemaphore& base = semaphore;
    base.FreeOne();
    // No frame has run since the free, so the count fell inside FreeOne itself.
    EXPECT_EQ(semaphore.Current(), 0);
    EXPECT_TRUE(semaphore.WaitOne().IsCompleted()) << "the delay takes no part in the release";
}
