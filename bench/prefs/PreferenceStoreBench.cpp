// What one preference write costs: the settings screen writes one per slider movement, each a
// durable commit (WAL, full sync). Runs on the disk of the working directory, not a RAM disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"

using tessera::engine::PreferenceStore;

namespace {

// A store in a fresh directory under the working directory, removed afterwards.
class BenchStore {
public:
    BenchStore()
        : _directory(std::filesystem::current_path() / ("prefs-bench-" + std::to_string(::getpid()))),
          _store(std::make_unique<PreferenceStore>(_directory / "preferences.db")) {}
    ~BenchStore() {
        _store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }
    PreferenceStore& Store() { return *_store; }

private:
    std::filesystem::path _directory;
    std::unique_ptr<PreferenceStore> _store;
};

const std::string SoundState = R"({"MusicVolume":0.75,"SoundVolume":0.5,"IsMusicOn":true,"IsSoundOn":true})";

void BM_SetString(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state) {
        bench.Store().SetString("SoundState", SoundState + std::to_string(i++ % 10));
    }
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state) {
        bench.Store().SetInt("Language", i++ % 10);
    }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetString(benchmark::State& state) {
    BenchStore bench;
    bench.Store().SetString("SoundState", SoundState);
    for (int i = 0; i < 100; ++i) {
        bench.Store().SetString("Other" + std::to_string(i), SoundState);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Store().GetString("SoundState"));
    }
}
BENCHMARK(BM_GetString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
