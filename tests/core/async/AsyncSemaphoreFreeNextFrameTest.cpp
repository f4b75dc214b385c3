/*
 * Checks that a hold given back in one frame becomes free only in the next. FreeOne just records a
 * pending release, the loop's per-frame pass lowers Current, and a waiter can take the hold in a
 * later fixed step. Frames therefore have to run between a free and its effect.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/AsyncSemaphoreFreeNextFrame.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

TEST(AsyncSemaphoreFreeNextFrameTest, SlotFreedInAFrameCannotBeTakenInThatFrame) {
    MainLoop loop(tessera::tests::FixedSteps());
    AsyncSemaphoreFreeNextFrame semaphore(3);
    // Freeing through the base type must give the postponed release too.
    AsyncSemaphore& base = semaphore;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(semaphore.WaitOne().IsCompleted());
    }
    Task<> waiting;
    std::int64_t takenAt = 0;
    // The coroutine reaches its captures through this lambda object, so the lambda must outlive
    // the task.
    auto freeThenWait = [&]() -> Task<> {
        base.FreeOne();
        co_await semaphore.WaitOne();
        takenAt = Time::FrameCount();
    };
    loop.On(FramePhase::Update, [&] {
        if (Time::FrameCount() == 2) {
            waiting = freeThenWait();
        }
    });

    loop.RunFrame();
    loop.RunFrame();
    EXPECT_FALSE(waiting.IsCompleted()) << "freed and asked for in frame 2";
    EXPECT_EQ(semaphore.Current(), 3);
    EXPECT_EQ(semaphore.PendingReleases(), 1);
    loop.RunFrame();
    EXPECT_EQ(semaphore.Current(), 2) << "the release takes effect in frame 3's per-frame pass";
    EXPECT_FALSE(waiting.IsCompleted()) << "frame 3's fixed step ran before the release";
    loop.RunFrame();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(takenAt, 4);
    EXPECT_EQ(semaphore.Current(), 3);
}

TEST(AsyncSemaphoreFreeNextFrameTest, ReleasesOnTheirWayCountAgainstFurtherFrees) {
    MainLoop loop(tessera::tests::FixedSteps());
    AsyncSemaphoreFreeNextFrame semaphore(2);
    ASSERT_TRUE(semaphore.WaitOne().IsCompleted());
    semaphore.FreeOne();
    // Current is still 1 here, but so is PendingReleases, which leaves nothing to free.
    EXPECT_THROW(semaphore.FreeOne(), std::logic_error) << "the one hold is already being given back";
    loop.RunFrame();
    EXPECT_EQ(semaphore.Current(), 0);
    EXPECT_EQ(semaphore.PendingReleases(), 0);
}
