/*
 * Checks that one shared WaitForUpdate or WaitForFixedUpdate instance can be awaited again and
 * again. Two coroutines note the frame number after each wait while the test steps the loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/async/WaitForFixedUpdate.h"
#include "core/async/WaitForUpdate.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "tests/support/TestLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

TEST(WaitForUpdateTest, SharedInstancesResumeAtTheNextFrameAndTheNextFixedStep) {
    MainLoop loop(tessera::tests::FixedSteps(1.0f / 120.0f));  // a fixed step every second frame
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> fixedFrames;
    auto everyFrame = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForUpdate::Instance;
            frames.push_back(Time::FrameCount());
        }
    };
    auto everyStep = [&]() -> Task<> {
        for (int i = 0; i < 2; ++i) {
            co_await WaitForFixedUpdate::Instance;
            fixedFrames.push_back(Time::FrameCount());
        }
    };
    Task<> a = everyFrame();
    Task<> b = everyStep();
    tessera::tests::RunFrames(loop, 4);
    // Three waits end in frames 1, 2 and 3, and the fourth frame adds nothing because that
    // coroutine is done. Fixed steps fall in every second frame, so two waits end in 2 and 4.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(fixedFrames, (std::vector<std::int64_t>{2, 4}));
    EXPECT_FALSE(WaitForUpdate::Instance.KeepWaiting());
}
