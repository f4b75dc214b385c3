// A task completed from outside a coroutine: its one outcome reaches every awaiter, later outcomes
// are refused, and a source dropped without one ends the operations waiting on it rather than
// leaving them suspended for ever.
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "engine/runtime/TaskCompletionSource.h"

using namespace tessera::engine;

namespace {

Task<int> Twice(Task<int> value, bool& resumed) {
    const int result = co_await value;
    resumed = true;
    co_return result * 2;
}

struct Flag {
    bool& destroyed;
    ~Flag() { destroyed = true; }
};

Task<> AwaitHolding(Task<> task, bool& destroyed, bool& resumed) {
    Flag flag{destroyed};
    co_await task;
    resumed = true;
}

}  // namespace

TEST(TaskCompletionSourceTest, TheFirstOutcomeResumesTheAwaiterAndLaterOnesAreRefused) {
    TaskCompletionSource<int> source;
    bool resumed = false;
    Task<int> doubled = Twice(source.GetTask(), resumed);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(source.TrySetResult(21));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(doubled.GetResult(), 42);
    EXPECT_FALSE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.GetTask().GetResult(), 21);
}

TEST(TaskCompletionSourceTest, CancellationEndsTheTaskWithTheCancellationError) {
    TaskCompletionSource<> source;
    EXPECT_TRUE(source.TrySetCanceled());
    EXPECT_TRUE(source.GetTask().IsCanceled());
    EXPECT_THROW(source.GetTask().GetResult(), OperationCanceledError);
}

TEST(TaskCompletionSourceTest, ASourceDroppedWithoutAnOutcomeDestroysWhatAwaitsIt) {
    bool destroyed = false;
    bool resumed = false;
    {
        TaskCompletionSource<> source;
        AwaitHolding(source.GetTask(), destroyed, resumed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(resumed);
}
