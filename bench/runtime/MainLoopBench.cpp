// The cost of the frame loop itself: one frame with nothing hooked in and no window.
#include <benchmark/benchmark.h>

#include "engine/runtime/MainLoop.h"

using namespace tessera::engine;

static void BM_EmptyFrame(benchmark::State& state) {
    MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    MainLoop loop(options);
    for (auto _ : state) {
        loop.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame);
