#pragma once
// Driving a main loop from a test: frames that each advance a fixed step of time (so runs are the
// same on every machine), a number of frames, or frames until something is done.
#include <chrono>
#include <functional>
#include <limits>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Task.h"

namespace tessera::tests {

// Every frame advances exactly this much time; the fixed steps stay at their 60 a second.
engine::MainLoopOptions FixedSteps(float frameSeconds = 1.0f / 60.0f);

void RunFrames(engine::MainLoop& loop, int frames);

// When RunUntil gives up, and how it spaces its frames.
struct RunLimit {
    int MaxFrames = std::numeric_limits<int>::max();
    // Work on worker threads needs real time, however many frames run meanwhile.
    std::chrono::milliseconds RealTime{30'000};
    // Before each frame, wait for every queued worker job to end, so that the game time an
    // operation takes is the same whatever the machine's speed.
    bool WaitForWorkers = false;
    // Sleep between frames, for tests that wait on another thread and need not spin.
    std::chrono::microseconds PauseBetweenFrames{0};
};

// Runs frames until the condition holds or a limit is reached; returns the frames run. The
// condition is looked at before every frame, so no frame runs when it holds already.
int RunUntil(engine::MainLoop& loop, const std::function<bool()>& done, const RunLimit& limit = {});

template <class T>
int RunUntilComplete(engine::MainLoop& loop, const engine::Task<T>& task, const RunLimit& limit = {}) {
    return RunUntil(loop, [&task] { return task.IsCompleted(); }, limit);
}

// Runs frames until at least this much game time has passed since the call (or until `done`).
int RunGameSeconds(engine::MainLoop& loop, double seconds, const RunLimit& limit = {});
int RunGameSecondsOrUntil(engine::MainLoop& loop, double seconds, const std::function<bool()>& done,
                          const RunLimit& limit = {});

}  // namespace tessera::tests
