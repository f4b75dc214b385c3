/*
 * Pins down how coroutine tasks run on the main loop. A task's body starts inside the call that
 * creates it and runs on to its first real wait; NextFrame suspends it, and RunFrame resumes it
 * together with whatever was awaiting its result. Results and exceptions travel outwards through
 * co_await or GetResult, while a detached task reports its error to the loop instead. Tests that
 * wait for frames create their MainLoop first and step it by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using tessera::tests::FixedSteps;

namespace {

Task<int> Immediate(int value) {
    co_return value;
}

// Each turn costs one frame, so two frames mean completion in the second RunFrame. With zero
// frames it never suspends and is complete when the call returns.
Task<int> AfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    co_return value;
}

// The message is taken by value so that the coroutine frame owns it; a reference could dangle by
// the time the wait ends.
Task<> FailAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CancelAfterFrame() {
    co_await NextFrame();
    throw OperationCanceledError();
}

// Immediate is already complete when awaited and adds no frame, so Sum(2) takes two frames and
// gives 2 + 3 = 5.
Task<int> Sum(int frames) {
    const int a = co_await AfterFrames(frames, 2);
    const int b = co_await Immediate(3);
    co_return a + b;
}

}  // namespace

TEST(TaskTest, TaskWithoutAwaitIsCompleteWhenCallReturns) {
    MainLoop loop(FixedSteps());
    Task<int> task = Immediate(7);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 7);
}

TEST(TaskTest, AwaitedChainCompletesInTheFrameItsInnerWaitEnds) {
    MainLoop loop(FixedSteps());
    Task<int> task = Sum(2);
    EXPECT_FALSE(task.IsCompleted());
    loop.RunFrame();
    EXPECT_FALSE(task.IsCompleted()) << "a wait made before the first frame resumes in the first frame";
    loop.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 5);
}

TEST(TaskTest, ErrorReachesAwaiterAndGetResult) {
    MainLoop loop(FixedSteps());
    // The closure is a temporary that is gone after this statement while its coroutine is still
    // suspended. That works because it captures nothing.
    auto outer = []() -> Task<std::string> {
        try {
            co_await FailAfterFrame("broken picture");
        } catch (const std::runtime_error& error) {
            co_return std::string("caught ") + error.what();
        }
        co_return std::string("not caught");
    }();
    Task<> failing = FailAfterFrame("second");
    loop.RunFrame();
    loop.RunFrame();
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.GetResult(), "caught broken picture");
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.GetResult(), std::runtime_error);
}

TEST(TaskTest, DetachedErrorIsLoggedOnceAndLoopKeepsRunning) {
    MainLoop loop(FixedSteps());
    int handed = 0;
    loop.UnhandledErrorHandler = [&](std::exception_ptr) { ++handed; };
    LogCapture log;
    FailAfterFrame("picture decode failed").Detach();
    // The failure falls in the first frame; the further frames would show a second report or a
    // loop that had stopped.
    tessera::tests::RunFrames(loop, 5);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"picture decode failed"});
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(Time::FrameCount(), 5);
}

TEST(TaskTest, DetachingAnAlreadyFailedTaskReportsAtOnce) {
    MainLoop loop(FixedSteps());
    LogCapture log;
    auto failsAtOnce = []() -> Task<> {
        throw std::runtime_error("failed before any wait");
        // Never reached, but it makes the lambda a coroutine, so the exception is stored in the
        // task instead of escaping from the call.
        co_return;
    };
    failsAtOnce().Detach();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(loop.UnhandledErrorCount(), 1);
}

TEST(TaskTest, DetachedCancellationIsNotLogged) {
    MainLoop loop(FixedSteps());
    LogCapture log;
    Task<> task = CancelAfterFrame();
    // Detaching does not empty the handle: the task can still be asked how it ended. A
    // cancellation counts as a normal end and is not reported as an error.
    task.Detach();
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(loop.UnhandledErrorCount(), 0);
}

TEST(TaskTest, SeveralAwaitersOfOneTaskAllResumeInOrder) {
    MainLoop loop(FixedSteps());
    Task<int> shared = AfterFrames(1, 4);
    std::vector<int> order;
    // The closure is named so that it outlives both tasks, which read its captures after the wait.
    // With the value 4, the entries are 1 * 10 + 4 = 14 and 2 * 10 + 4 = 24, in the order the
    // waits began.
    auto waiter = [&](int id) -> Task<> {
        const int value = co_await shared;
        order.push_back(id * 10 + value);
    };
    Task<> a = waiter(1);
    Task<> b = waiter(2);
    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{14, 24}));
}

TEST(TaskTest, MoveOnlyResultGoesToItsAwaiter) {
    MainLoop loop(FixedSteps());
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(9);
    };
    auto consume = [&]() -> Task<int> {
        // A unique_ptr cannot be copied, so the result has to be moved out of the finished task.
        std::unique_ptr<int> value = co_await make();
        co_return *value;
    };
    Task<int> task = consume();
    loop.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 9);
}

TEST(TaskTest, OperationsStillWaitingAtShutdownAreFreed) {
    // Run under the sanitizer build: a leak here fails the test run.
    auto observed = std::make_shared<int>(0);
    {
        MainLoop loop(FixedSteps());
        // The pointer is a parameter, not a capture, because parameters live in the coroutine
        // frame: destroying the frame is then what drops the count.
        auto holder = [](std::shared_ptr<int> keep) -> Task<> {
            co_await AfterFrames(100, 1);
            *keep += 1;
        };
        holder(observed).Detach();
        loop.RunFrame();
        // One owner is this test, the other the frame still waiting after 1 of its 100 frames.
        EXPECT_EQ(observed.use_count(), 2);
    }
    EXPECT_EQ(observed.use_count(), 1) << "the waiting frames were destroyed with the loop";
    EXPECT_EQ(*observed, 0);
}

TEST(CancellationTest, TokenSeesCancelOfItsSource) {
    CancellationTokenSource source;
    // Taken before Cancel, yet it sees the request later, since a token looks at its source's
    // state and not at a snapshot.
    CancellationToken token = source.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);
    EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}
