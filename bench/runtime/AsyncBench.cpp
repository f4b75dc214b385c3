// Costs of the main thread's asynchronous building blocks: resuming operations that wait for the
// next frame (the target is under a microsecond per waiting operation per frame), looking at a
// pending worker job once per frame, and taking and giving back a semaphore hold.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/async/AsyncSemaphore.h"
#include "core/async/TaskExtensions.h"
#include "core/async/WaitForUpdate.h"
#include "engine/runtime/MainLoop.h"

using namespace tessera::core;
using namespace tessera::engine;

namespace {

MainLoopOptions FixedFrames() {
    MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    options.WorkerThreads = 1;
    return options;
}

Task<> WaitFramesUntil(const bool& stop) {
    while (!stop) {
        co_await WaitForUpdate::Instance;
    }
}

// Per waiting operation per frame: the frame's time divided by the number of operations.
benchmark::Counter PerOperation(benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.range(0)),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

static void BM_CoroutinesAwaitingNextFrame(benchmark::State& state) {
    MainLoop loop(FixedFrames());
    bool stop = false;
    std::vector<Task<>> tasks;
    tasks.reserve(static_cast<std::size_t>(state.range(0)));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        tasks.push_back(WaitFramesUntil(stop));
    }
    loop.RunFrame();
    for (auto _ : state) {
        loop.RunFrame();
    }
    state.counters["per_coroutine"] = PerOperation(state);
    stop = true;
    loop.RunFrame();
    if (!tasks.back().IsCompleted()) {
        state.SkipWithError("the waiting operations did not finish");
    }
}
BENCHMARK(BM_CoroutinesAwaitingNextFrame)->Arg(10'000);

static void BM_UpdateAwaitPollingAPendingJob(benchmark::State& state) {
    MainLoop loop(FixedFrames());
    // A job handle that stays pending until the end, looked at by every waiter once per frame.
    auto jobState = std::make_shared<tessera::engine::detail::JobState<int>>();
    WorkerJob<int> job(jobState);
    std::vector<Task<int>> tasks;
    tasks.reserve(static_cast<std::size_t>(state.range(0)));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        tasks.push_back(TaskExtensions::UpdateAwait(job));
    }
    loop.RunFrame();
    for (auto _ : state) {
        loop.RunFrame();
    }
    state.counters["per_waiter"] = PerOperation(state);
    jobState->value.emplace(1);
    jobState->completed.store(true);
    loop.RunFrame();
    if (!tasks.back().IsCompleted()) {
        state.SkipWithError("the waiters did not finish");
    }
}
BENCHMARK(BM_UpdateAwaitPollingAPendingJob)->Arg(10'000);

static void BM_SemaphoreWaitOneFreeOne(benchmark::State& state) {
    MainLoop loop(FixedFrames());
    AsyncSemaphore semaphore(1);
    for (auto _ : state) {
        Task<> hold = semaphore.WaitOne();
        benchmark::DoNotOptimize(hold.IsCompleted());
        semaphore.FreeOne();
    }
}
BENCHMARK(BM_SemaphoreWaitOneFreeOne);
