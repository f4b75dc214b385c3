// Drawing the structure of a 100 x 100 puzzle (10,000 pieces, 19,800 random draws, one catalogue
// lookup per cell) and building its 10,000 piece models, over the shipped shapes and meshes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/AppKernel.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/ResourceCache.h"
#include "puzzle/model/PuzzleItemModel.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleStructGenerator.h"

namespace tessera::puzzle {
namespace {

constexpr engine::Vector2Int Size{100, 100};

// The catalogue and generator as start-up registers them.
struct Catalogue {
    Catalogue() {
        auto& container = kernel->Container();
        container.BindSingle<core::PuzzleBalance>();
        container.Initialize<core::PuzzleBalance>();
        container.BindSingle<PuzzleItemService>();
        container.Initialize<PuzzleItemService>();
        generator = container.BindSingle<PuzzleStructGenerator>().Object();
    }

    engine::ResourceCache cache;
    std::shared_ptr<core::AppKernel> kernel = core::AppKernel::Create();
    PuzzleStructGenerator* generator = nullptr;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

void BM_Generate100x100(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    engine::Random::Seed(1);
    for (auto _ : state) {
        PuzzleStruct structure = catalogue.generator->Generate(Size);
        benchmark::DoNotOptimize(structure.ItemPresets->data());
    }
    state.counters["pieces"] = Size.x * Size.y;
}
BENCHMARK(BM_Generate100x100)->Unit(benchmark::kMicrosecond);

void BM_BuildPieceModels100x100(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    engine::Random::Seed(1);
    const PuzzleStruct structure = catalogue.generator->Generate(Size);
    const engine::Vector2 size(Size);
    for (auto _ : state) {
        std::vector<std::unique_ptr<PuzzleItemModel>> models;
        models.reserve(structure.ItemPresets->size());
        for (const PuzzleStructItem& item : *structure.ItemPresets) {
            models.push_back(std::make_unique<PuzzleItemModel>(item, size, nullptr));
        }
        benchmark::DoNotOptimize(models.data());
    }
    state.counters["pieces"] = Size.x * Size.y;
}
BENCHMARK(BM_BuildPieceModels100x100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessera::puzzle
