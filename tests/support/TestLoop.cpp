/*
 * Steps a main loop until a condition, a frame count or a time is reached. The game-time helpers
 * turn their target into a condition and hand it to RunUntil, which applies the limits.
 */
#include "tests/support/TestLoop.h"

#include <thread>

#include "engine/runtime/Time.h"

namespace tessera::tests {

namespace {
// Game time is a sum of float steps: a target that is a whole number of steps must not need one
// step more because of rounding.
constexpr double kGameTimeTolerance = 1e-6;
}  // namespace

engine::MainLoopOptions FixedSteps(float frameSeconds) {
    engine::MainLoopOptions options;
    options.FixedFrameStep = frameSeconds;
    return options;
}

void RunFrames(engine::MainLoop& loop, int frames) {
    for (int i = 0; i < frames; ++i) {
        loop.RunFrame();
    }
}

int RunUntil(engine::MainLoop& loop, const std::function<bool()>& done, const RunLimit& limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit.RealTime;
    int frames = 0;
    // The deadline is only looked at between frames, so a long frame can overrun it. The returned
    // count does not say which condition ended the run.
    while (!done() && frames < limit.MaxFrames && std::chrono::steady_clock::now() < deadline) {
        if (frames > 0 && limit.PauseBetweenFrames.count() > 0) {
            std::this_thread::sleep_for(limit.PauseBetweenFrames);
        }
        if (limit.WaitForWorkers) {
            // Waiting before the frame lets it see the results of jobs queued during the one
            // before.
            loop.Workers().WaitIdle();
        }
        loop.RunFrame();
        ++frames;
    }
    return frames;
}

int RunGameSeconds(engine::MainLoop& loop, double seconds, const RunLimit& limit) {
    return RunGameSecondsOrUntil(loop, seconds, [] { return false; }, limit);
}

int RunGameSecondsOrUntil(engine::MainLoop& loop, double seconds, const std::function<bool()>& done,
                          const RunLimit& limit) {
    // From game time 2.0, asking for 0.5 s ends at 2.499999. Zero seconds runs no frame.
    const double end = engine::Time::GameTime() + seconds - kGameTimeTolerance;
    return RunUntil(loop, [&] { return engine::Time::GameTime() >= end || done(); }, limit);
}

}  // namespace tessera::tests
