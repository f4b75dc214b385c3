/*
 * Awaits tweens from a coroutine and checks how the wait ends: normally when the tween completes,
 * as cancelled when the tween is killed or the token is cancelled, and not at all when the manager
 * goes away first. The coroutine adds "awaited" to a list after the wait, so the list tells
 * whether and when it resumed. A loop with steps of 0.1 s drives the tweens, which makes a
 * duration of 0.3 take three frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"
#include "engine/tween/TweenCompletion.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;

namespace {

class TweenCompletionTest : public ::testing::Test {
protected:
    void Frames(int count) { tessera::tests::RunFrames(loop, count); }

    MainLoop loop{tessera::tests::FixedSteps(0.1f)};
    TweenManager manager{loop};
    std::vector<std::string> order;
};

// Handle and token are copied into the coroutine, but the list is kept by reference and must
// outlive the task. A cancelled wait leaves through an exception, so the note is skipped.
Task<> MoveThenNote(TweenHandle tween, std::vector<std::string>& order, CancellationToken token = {}) {
    co_await Tweens::WaitForCompletion(tween, token);
    order.push_back("awaited");
}
}  // namespace

TEST_F(TweenCompletionTest, AwaitResumesRightAfterTheCompletionCallback) {
    float x = 0.0f;
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 0.3f, [&](float v) { x = v; }).OnComplete([&] {
        order.push_back("callback");
    });
    // The callback is set before the wait begins, and the list below shows that it also runs
    // first.
    Task<> task = MoveThenNote(tween, order);
    Frames(2);
    EXPECT_FALSE(task.IsCompleted());
    Frames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "awaited"}));
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenCompletionTest, KillWithoutCompletingCancelsTheWait) {
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    Task<> task = MoveThenNote(tween, order);
    Frames(2);
    tween.Kill();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(order.empty());
}

TEST_F(TweenCompletionTest, KillWithCompleteEndsTheWaitNormally) {
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    Task<> task = MoveThenNote(tween, order);
    // No frame is needed: completing by hand resumes the waiting coroutine within this call.
    tween.Kill(true);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TweenCompletionTest, CancelledTokenEndsTheWaitButNotTheTween) {
    float x = 0.0f;
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    CancellationTokenSource source;
    Task<> task = MoveThenNote(tween, order, source.Token());
    Frames(1);
    source.Cancel();
    // The token ends the wait alone; the tween stays active and still reaches its end in the
    // frames below.
    Frames(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(tween.IsActive());
    Frames(10);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenCompletionTest, AwaitingAnEndedTweenReturnsAtOnce) {
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {});
    Frames(1);
    // The handle no longer refers to a running tween, so the coroutine gets past the wait without
    // another frame.
    Task<> task = MoveThenNote(tween, order);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(TweenCompletionShutdownTest, WaitOutlivingItsManagerIsDestroyedCleanly) {
    MainLoop loop(tessera::tests::FixedSteps(0.1f));
    std::vector<std::string> order;
    // Declared after the list and therefore destroyed before it, since the suspended coroutine
    // refers to the list.
    Task<> task;
    {
        TweenManager manager(loop);
        task = MoveThenNote(manager.Value(0.0f, 1.0f, 1.0f, [](float) {}), order);
        loop.RunFrame();
    }
    loop.RunFrame();
    // With the manager gone nobody is left to end the wait: the task stays suspended and is
    // destroyed in that state at the end of the test.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(order.empty());
}
