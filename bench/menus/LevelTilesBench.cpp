// The levels screen's busiest frame while a category of 32 levels binds its tiles (six new tiles a
// frame, each asking the sprite cache for its picture), with the pictures not yet cached (they come
// from a storage served from memory, are decoded on the workers and become textures) and already
// cached (a second binding of the same category after another one). The figure is the main
// thread's longest frame until every tile shows its picture, and its share of a 16.7 ms frame.
// Nothing is drawn, so textures are not uploaded: the frame is the binding's and the picture
// pipeline's own main-thread work (decoding runs on the workers, which each frame waits for).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "menus/levels/LevelsScreen.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLevels = 32;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

bool AllTilesShowPictures(menus::LevelsScreen& screen) {
    if (screen.Levels().Count() != kLevels) {
        return false;
    }
    return std::all_of(screen.Levels().begin(), screen.Levels().end(),
                       [](menus::LevelViewModel* tile) { return tile->HoldsPicture(); });
}

// Runs frames until every tile shows its picture; the longest frame in milliseconds.
double BusiestFrameUntilBound(menus::test::MenuWorld& world, menus::LevelsScreen& screen, int& frames) {
    double busiest = 0.0;
    frames = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!AllTilesShowPictures(screen) && Clock::now() < deadline) {
        world.Loop.Workers().WaitIdle();  // decoding is not the main thread's time
        const auto start = Clock::now();
        world.Loop.RunFrame();
        busiest = std::max(busiest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++frames;
    }
    return busiest;
}

void BM_BusiestFrameWhile32TilesBind(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    double busiest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        menus::test::MenuWorld world({{"Nature", kLevels}, {"Art", 1}});
        world.UploadPictures({}, 1600, 1000);  // the size of the game's own pictures
        // Every level open, so every tile asks for its picture.
        for (levels::LevelModel* level : world.Category("Nature").Levels) {
            level->State->Lock = false;
        }
        menus::MainScene& scene = world.ShowMainScene();
        world.Current<menus::MainMenuScreen>(scene)->OnPlayClick();
        auto& screen = *world.Current<menus::LevelsScreen>(scene);
        if (cached) {
            BusiestFrameUntilBound(world, screen, frames);
            screen.Categories()[1]->Call();
            world.Loop.RunFrame();
            screen.Categories()[0]->Call();
        }
        state.ResumeTiming();
        busiest = std::max(busiest, BusiestFrameUntilBound(world, screen, frames));
        if (!AllTilesShowPictures(screen)) {
            state.SkipWithError("the tiles did not get their pictures");
        }
    }
    state.counters["busiest_frame_ms"] = busiest;
    state.counters["share_of_16_7ms_frame"] = busiest / kFrameBudgetMs;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BusiestFrameWhile32TilesBind)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1);

}  // namespace

BENCHMARK_MAIN();
