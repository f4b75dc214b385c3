/*
 * Steps a MainLoop by hand to pin down when a wait made by TaskExtensions::UpdateAwait ends and
 * how. A test builds its loop, wraps a task or worker job in UpdateAwait, runs frames and then
 * looks at the state of the returned task. Work that has already ended is answered during the
 * call, while pending work is looked at again once a frame, and the token counts only then.
 * WaitIdle before a frame makes sure a job has ended, so the outcome does not hang on thread
 * timing.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/async/TaskExtensions.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

namespace {

// Worker threads are needed because the tests compare the job's thread with the main thread and
// hold jobs blocked while frames go on.
MainLoopOptions FixedFrames() {
    MainLoopOptions options = tessera::tests::FixedSteps();
    options.WorkerThreads = 2;
    return options;
}

// The message is taken by value so that it lives in the coroutine and is still there after the
// suspension. The throw comes after one frame, so a wait on this task starts while it is still
// pending.
Task<std::string> FailAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

// With frames at 0 the loop body is skipped and the task completes without suspending; with 10 it
// needs ten resumes before it gives the value.
Task<int> ValueAfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    co_return value;
}

// An exception_ptr can be read only by throwing it again. The pointer must not be null, which is
// why callers assert IsFaulted first; an error not derived from std::exception would escape from
// here.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

TEST(TaskExtensionsTest, WorkerJobResumesTheCallerOnTheMainThreadInALaterFrame) {
    MainLoop loop(FixedFrames());
    const auto mainThread = std::this_thread::get_id();
    // Holds the job on its worker until the test sets the promise, so the frames before that are
    // sure to find it unfinished.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id jobThread;
    std::thread::id continuedOn;
    std::int64_t continuedAt = 0;

    WorkerJob<int> job = loop.Workers().Run([&] {
        released.wait();
        jobThread = std::this_thread::get_id();
        return 21;
    });
    auto caller = [&]() -> Task<int> {
        const int value = co_await TaskExtensions::UpdateAwait(job);
        continuedOn = std::this_thread::get_id();
        continuedAt = Time::FrameCount();
        co_return value * 2;
    };
    Task<int> task = caller();

    tessera::tests::RunFrames(loop, 3);
    EXPECT_FALSE(task.IsCompleted()) << "the job is still held on its worker";
    release.set_value();
    // Blocks until the job has ended without running a frame. That separates the end of the job
    // from the moment the waiting caller learns of it.
    loop.Workers().WaitIdle();
    EXPECT_FALSE(task.IsCompleted()) << "completion is seen only by the next frame's look";
    loop.RunFrame();

    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_NE(jobThread, mainThread);
    EXPECT_EQ(continuedOn, mainThread);
    // Three frames ran while the job was held and one after its release, so the caller goes on in
    // frame 3 + 1 = 4.
    EXPECT_EQ(continuedAt, 4);
}

TEST(TaskExtensionsTest, AlreadyCompleteTaskCompletesAtOnceAndIgnoresACancelledToken) {
    MainLoop loop(FixedFrames());
    CancellationTokenSource source;
    source.Cancel();
    WorkerJob<int> finishedJob = loop.Workers().Run([] { return 5; });
    WorkerJob<> finishedVoidJob = loop.Workers().Run([] {});
    // Both jobs must have ended before the calls below. A job still running would make UpdateAwait
    // wait, and the cancelled token would then end that wait.
    loop.Workers().WaitIdle();

    Task<int> fromTask = TaskExtensions::UpdateAwait(Task<int>::FromResult(3), source.Token());
    Task<> fromVoidTask = TaskExtensions::UpdateAwait(Task<>::CompletedTask(), source.Token());
    Task<int> fromJob = TaskExtensions::UpdateAwait(finishedJob, source.Token());
    Task<> fromVoidJob = TaskExtensions::UpdateAwait(finishedVoidJob, source.Token());

    ASSERT_TRUE(fromTask.IsCompletedSuccessfully());
    EXPECT_EQ(fromTask.GetResult(), 3);
    EXPECT_TRUE(fromVoidTask.IsCompletedSuccessfully());
    ASSERT_TRUE(fromJob.IsCompletedSuccessfully());
    EXPECT_EQ(fromJob.GetResult(), 5);
    EXPECT_TRUE(fromVoidJob.IsCompletedSuccessfully());
    EXPECT_EQ(loop.GetScheduler().PendingCount(), 0u) << "nothing waited for a frame";
}

TEST(TaskExtensionsTest, CancellationIsSeenOnlyAfterAWait) {
    MainLoop loop(FixedFrames());
    CancellationTokenSource source;
    source.Cancel();
    // Ten frames are far more than the single one run below, so the task is surely still pending
    // when the wait is cancelled.
    Task<int> pending = ValueAfterFrames(10, 1);

    Task<int> waiting = TaskExtensions::UpdateAwait(pending, source.Token());
    EXPECT_FALSE(waiting.IsCompleted()) << "a call that has to wait does not look at the token first";
    loop.RunFrame();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_FALSE(pending.IsCompleted()) << "cancelling the wait leaves the task itself alone";
}

TEST(TaskExtensionsTest, TokenCancelledWhileWaitingEndsTheWaitAtTheNextFrame) {
    MainLoop loop(FixedFrames());
    CancellationTokenSource source;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The shared_future is captured by value, so the job has its own handle on the shared state.
    WorkerJob<> job = loop.Workers().Run([released] { released.wait(); });

    Task<> waiting = TaskExtensions::UpdateAwait(job, source.Token());
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_FALSE(waiting.IsCompleted());
    source.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(waiting.IsCanceled());
    // Cancelling ended the wait but not the job, which still sits in released.wait(). It is let go
    // and seen through before the test's locals are destroyed.
    release.set_value();
    loop.Workers().WaitIdle();
}

TEST(TaskExtensionsTest, FailedTaskPassesItsErrorThrough) {
    MainLoop loop(FixedFrames());
    Task<std::string> fromTask = TaskExtensions::UpdateAwait(FailAfterFrame("broken picture"));
    Task<> fromJob = TaskExtensions::UpdateAwait(
        loop.Workers().Run([]() -> void { throw InvalidConversionError("not a JPEG file"); }));
    Task<int> fromFailedTask = TaskExtensions::UpdateAwait(
        Task<int>::FromError(std::make_exception_ptr(KeyNotFoundError("no level"))));
    EXPECT_TRUE(fromFailedTask.IsFaulted()) << "an already failed task fails at once";

    loop.Workers().WaitIdle();
    // Two frames give the task one to throw in and the wait another to notice it, whichever of the
    // two is resumed first.
    loop.RunFrame();
    loop.RunFrame();

    ASSERT_TRUE(fromTask.IsFaulted());
    EXPECT_EQ(ErrorText(fromTask.Error()), "broken picture");
    ASSERT_TRUE(fromJob.IsFaulted());
    EXPECT_THROW(fromJob.GetResult(), InvalidConversionError);
    EXPECT_EQ(ErrorText(fromJob.Error()), "not a JPEG file");
    EXPECT_THROW(fromFailedTask.GetResult(), KeyNotFoundError);
}

TEST(TaskExtensionsTest, MoveOnlyResultOfAJobReachesTheCaller) {
    MainLoop loop(FixedFrames());
    Task<std::unique_ptr<int>> fromJob =
        TaskExtensions::UpdateAwait(loop.Workers().Run([] { return std::make_unique<int>(8); }));
    // A unique_ptr cannot be copied, so this compiles and yields 8 only if the result is moved all
    // the way from the job to the awaiting coroutine.
    auto consume = [&]() -> Task<int> {
        std::unique_ptr<int> value = co_await fromJob;
        co_return *value;
    };
    Task<int> consumed = consume();
    loop.Workers().WaitIdle();
    loop.RunFrame();
    ASSERT_TRUE(consumed.IsCompleted());
    EXPECT_EQ(consumed.GetResult(), 8);
}

TEST(TaskExtensionsTest, EmptyTaskFailsInsteadOfWaitingForEver) {
    MainLoop loop(FixedFrames());
    // A default-made task or job has no work behind it that could ever complete. No frame is run
    // here, so the error has to be there as soon as the call returns.
    Task<int> fromTask = TaskExtensions::UpdateAwait(Task<int>());
    Task<> fromJob = TaskExtensions::UpdateAwait(WorkerJob<>());
    EXPECT_TRUE(fromTask.IsFaulted());
    EXPECT_THROW(fromJob.GetResult(), MissingArgumentError);
}
