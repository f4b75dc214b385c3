/*
 * Steps tweens through a real loop at 0.1 s a frame and checks values, completion callbacks,
 * killing, slot reuse and errors thrown by user code. A manager must exist for the loop before the
 * static Tweens functions are used, as they take no manager as argument. Tweens write through
 * setters into local variables or the fixture's x, and the tests read these between frames. A
 * handle holds a slot index with a generation, so a handle to a finished tween can be told from
 * one to its successor in the same slot.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;

namespace {

// A real loop stepping 0.1 s a frame with its tween manager.
class TweenManagerTest : public ::testing::Test {
protected:
    void Frames(int count) { tessera::tests::RunFrames(loop, count); }
    // The getter lets the manager read the start value from x by itself, so where a tween starts
    // depends on when that reading takes place.
    TweenHandle TweenX(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }

    // The manager needs the loop when it is built, so the loop has to be declared first; it is
    // also destroyed last.
    MainLoop loop{tessera::tests::FixedSteps(0.1f)};
    TweenManager manager{loop};
    float x = 0.0f;
};
}  // namespace

TEST_F(TweenManagerTest, FloatFollowsDefaultEasingAtKnownTimes) {
    x = 2.0f;
    const TweenHandle tween = TweenX(12.0f, 1.0f);
    for (int frame = 1; frame <= 9; ++frame) {
        loop.RunFrame();
        // Progress is the elapsed time over a duration of 1 s. Frame 5 gives 0.5, eased to 0.75,
        // so x is 2 + 10 * 0.75 = 9.5.
        EXPECT_NEAR(x, 2.0f + 10.0f * EaseValue(DefaultEase, 0.1f * frame), 1e-4) << "frame " << frame;
        EXPECT_TRUE(tween.IsActive());
    }
    loop.RunFrame();
    // Compared exactly: the last step has to deliver the end value itself, not a sum with rounding
    // errors.
    EXPECT_EQ(x, 12.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenManagerTest, VectorTweenWithChosenEase) {
    Vector3 position{1.0f, 0.0f, -2.0f};
    Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{3.0f, 4.0f, 2.0f}, 0.4f)
        .SetEase(Ease::Linear);
    Frames(1);
    // One frame is 0.1 / 0.4, a quarter of the way: x is 1 + 2 / 4, y is 4 / 4 and z is -2 + 4 /
    // 4.
    EXPECT_NEAR(position.x, 1.5f, 1e-5);
    EXPECT_NEAR(position.y, 1.0f, 1e-5);
    EXPECT_NEAR(position.z, -1.0f, 1e-5);
    Frames(3);
    EXPECT_EQ(position, (Vector3{3.0f, 4.0f, 2.0f}));
}

TEST_F(TweenManagerTest, ValueTweenRunsFromGivenStart) {
    std::vector<float> seen;
    Tweens::Value(10.0f, 0.0f, 0.2f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // One frame more than the duration needs; the setter must not be called again after the end,
    // so two values are seen.
    Frames(3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 5.0f, 1e-5);
    EXPECT_EQ(seen[1], 0.0f);
}

TEST_F(TweenManagerTest, StartValueIsReadWhenTheTweenBegins) {
    TweenX(10.0f, 1.0f).SetEase(Ease::Linear);
    x = 5.0f;  // moved after the tween was made, before its first step
    Frames(5);
    // Starting from 5, half the way to 10 is 7.5. A start value read at creation, when x was 0,
    // would give 5.
    EXPECT_NEAR(x, 7.5f, 1e-4);
}

TEST_F(TweenManagerTest, FollowsGameTimeNotRealTime) {
    // Halves game time: four frames of 0.1 s advance the tween by 0.2 s.
    Time::SetTimeScale(0.5f);
    TweenX(1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(x, 0.2f, 1e-5);
}

TEST_F(TweenManagerTest, ZeroDurationJumpsToEndOnFirstStep) {
    int completed = 0;
    TweenX(3.0f, 0.0f).OnComplete([&] { ++completed; });
    // Creating the tween must not call the setter, even with no duration to wait for.
    EXPECT_EQ(x, 0.0f);
    Frames(1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, CompletionCallbackRunsOnceAtTheEnd) {
    int completed = 0;
    float valueAtCompletion = -1.0f;
    TweenX(1.0f, 0.3f).OnComplete([&] {
        ++completed;
        // Reads x inside the callback to show that the end value was written before the callback
        // ran.
        valueAtCompletion = x;
    });
    // 0.2 s of 0.3 s have passed, so completion is still one frame away.
    Frames(2);
    EXPECT_EQ(completed, 0);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(valueAtCompletion, 1.0f);
}

TEST_F(TweenManagerTest, KillLeavesValueAndSkipsCallback) {
    int completed = 0;
    const TweenHandle tween = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Frames(3);
    const float reached = x;
    EXPECT_TRUE(tween.Kill());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.Kill()) << "a second kill finds nothing";
    Frames(10);
    // The value stays where the kill left it, neither reset nor moved to the end.
    EXPECT_EQ(x, reached);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToEndAndRunsCallback) {
    int completed = 0;
    const TweenHandle tween = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Frames(2);
    EXPECT_TRUE(Tweens::Kill(tween, true));
    // The jump and the callback both happen inside the Kill call, with no frame between; the later
    // frames must not run the callback again.
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, KillAllStopsEveryTween) {
    float a = 0.0f;
    float b = 0.0f;
    int completed = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnComplete([&] { ++completed; });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).OnComplete([&] { ++completed; });
    Frames(2);
    // Returns how many tweens it stopped, and stops them without completing.
    EXPECT_EQ(Tweens::KillAll(), 2);
    const float a2 = a;
    const float b2 = b;
    Frames(10);
    EXPECT_EQ(a, a2);
    EXPECT_EQ(b, b2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, KillTargetStopsOnlyThatObjectsTweens) {
    int piece = 0;
    int other = 0;
    // The address serves as a label to group tweens by; the integer behind it is not what gets
    // animated.
    const TweenHandle move = TweenX(1.0f, 1.0f).SetTarget(&piece);
    const TweenHandle scale = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&piece);
    const TweenHandle elsewhere = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&other);
    EXPECT_EQ(Tweens::KillTarget(&piece), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(TweenManagerTest, StaleHandleLeavesNewerTweenInRecycledSlotRunning) {
    const TweenHandle old = TweenX(1.0f, 0.1f);
    // Ends the first tween and so frees its slot for the next one.
    Frames(1);
    ASSERT_FALSE(old.IsActive());

    int completed = 0;
    float y = 0.0f;
    const TweenHandle newer =
        Tweens::Value(0.0f, 5.0f, 0.5f, [&](float v) { y = v; }).OnComplete([&] { ++completed; });
    // The rest of the test means something just when both tweens share a slot, so this is made
    // sure of first.
    ASSERT_EQ(newer.Index, old.Index) << "the finished tween's storage is reused";
    ASSERT_NE(newer.Generation, old.Generation);

    EXPECT_FALSE(old.Kill());
    EXPECT_FALSE(old.Kill(true));
    // Settings made through a stale handle are dropped, and chaining on it stays allowed. If they
    // reached the new tween, its completion would run the failing callback.
    old.SetEase(Ease::Linear).OnComplete([] { FAIL() << "reached the newer tween"; });
    EXPECT_TRUE(newer.IsActive());
    Frames(5);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, StorageIsRecycled) {
    for (int i = 0; i < 100; ++i) {
        TweenX(1.0f, 0.1f);
        TweenX(1.0f, 0.0f);
        Frames(1);
    }
    // Two tweens run at a time and both end within the frame, so 200 tweens get by with two slots.
    EXPECT_EQ(manager.SlotCount(), 2u);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, TweenStartedInACallbackStepsFromTheNextFrame) {
    float y = 0.0f;
    TweenX(1.0f, 0.1f).OnComplete([&] {
        // Created while the manager is in the middle of its pass. It must wait for the next frame,
        // so y is still 0 after the first one and 0.1 / 0.2 = 0.5 after the second.
        Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { y = v; }).SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_EQ(y, 0.0f);
    Frames(1);
    EXPECT_NEAR(y, 0.5f, 1e-5);
}

TEST_F(TweenManagerTest, CallbackMayKillAllIncludingItself) {
    float y = 0.0f;
    // By the time this runs its own tween is finishing and the second one has yet to be stepped,
    // so the pass has to cope with tweens that vanish under it.
    TweenX(1.0f, 0.1f).OnComplete([] { Tweens::KillAll(); });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { y = v; });
    Frames(3);
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(y, 0.0f) << "killed within the pass, before its own step";
}

TEST_F(TweenManagerTest, SafeModeStopsOnlyTheThrowingTweenAndLogsOnce) {
    LogCapture log;
    int steps = 0;
    int failedCompletions = 0;
    const TweenHandle failing = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
                                    // Two good steps come first, so the failure hits a tween
                                    // already under way. The count must stop at 3, which shows
                                    // that the tween is not stepped again.
                                    if (++steps == 3) {
                                        throw std::runtime_error("setter broke");
                                    }
                                }).OnComplete([&] { ++failedCompletions; });
    int completed = 0;
    TweenX(1.0f, 0.5f).OnComplete([&] { ++completed; });
    Frames(10);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(failedCompletions, 0);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completed, 1);
    // One entry for the whole run: a tween that kept failing would add an entry with each frame.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("setter broke"));
}

TEST_F(TweenManagerTest, SafeModeCatchesAThrowingCompletionCallback) {
    LogCapture log;
    TweenX(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("callback broke"); });
    int completed = 0;
    TweenX(2.0f, 0.2f).OnComplete([&] { ++completed; });
    Frames(3);
    // The second tween ends a frame after the failure, so the manager must have gone on working.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("callback broke"));
}

TEST(TweenManagerSettingsTest, WithoutSafeModeTheErrorReachesTheLoopAndTheTweenStops) {
    MainLoop loop(tessera::tests::FixedSteps(0.1f));
    TweenManager manager(loop, TweenSettings{.SafeMode = false});
    LogCapture log;
    int steps = 0;
    const TweenHandle failing = manager.Value(0.0f, 1.0f, 1.0f, [&](float) {
        ++steps;
        throw std::runtime_error("setter broke");
    });
    // Update is called directly so that the exception arrives here, without the loop in between.
    EXPECT_THROW(manager.Update(0.1f), std::runtime_error);
    EXPECT_FALSE(failing.IsActive());
    loop.RunFrame();
    // The tween was stopped before the exception left the manager, so the next frame does not call
    // the setter again.
    EXPECT_EQ(steps, 1);
}

TEST(TweenManagerSettingsTest, OneManagerPerLoop) {
    MainLoop loop(tessera::tests::FixedSteps(0.1f));
    TweenManager manager(loop);
    EXPECT_THROW(TweenManager second(loop), std::logic_error);
    // The refused second manager must not have replaced the first as the current one.
    EXPECT_EQ(&TweenManager::Current(), &manager);
}

TEST(TweenManagerSettingsTest, HandleThatOutlivedItsManagerRefersToNothing) {
    // Declared outside the block so that it outlives the manager and the loop, both destroyed at
    // the closing brace.
    TweenHandle handle;
    {
        MainLoop loop(tessera::tests::FixedSteps(0.1f));
        TweenManager manager(loop);
        handle = manager.Value(0.0f, 1.0f, 1.0f, [](float) {});
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(handle.Kill());
    // A handle that was never assigned behaves the same way and can serve as an empty value.
    EXPECT_FALSE(TweenHandle{}.IsActive());
}
