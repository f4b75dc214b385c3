// The per-frame component pass over 1,000 objects, each with a per-frame hook: the cost of one
// frame's walk and the number of heap allocations it makes (which must be none).
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

long AllocationCount();  // AllocationCounter.cpp

namespace tessera::engine {
namespace {

class Spinner : public Component {
public:
    float Angle = 0.0f;

protected:
    void Update() override {
        Angle += 0.5f;
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, Angle});
    }
};

class Counter : public Component {
public:
    long Ticks = 0;

protected:
    void Update() override { ++Ticks; }
};

template <class T>
void WalkOverObjects(benchmark::State& state) {
    Scene scene;
    SceneObject& board = scene.CreateObject("board");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        scene.CreateObject("piece", &board.GetTransform()).AddComponent<T>();
    }
    scene.Components().RunUpdate();  // first frames
    const long before = AllocationCount();
    for (auto _ : state) {
        scene.Components().RunUpdate();
    }
    const long allocations = AllocationCount() - before;
    state.counters["objects"] = static_cast<double>(count);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (allocations != 0) {
        state.SkipWithError("the per-frame walk allocated");
    }
}

// A hook that does almost nothing: the cost of the walk itself.
BENCHMARK(WalkOverObjects<Counter>)->Arg(1000);
// A hook that turns its object each frame (dirtying its cached world matrix).
BENCHMARK(WalkOverObjects<Spinner>)->Arg(1000);

}  // namespace
}  // namespace tessera::engine

BENCHMARK_MAIN();
