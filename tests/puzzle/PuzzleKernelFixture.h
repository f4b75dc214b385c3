#pragma once
// A kernel with the puzzle model's services registered as start-up registers them, over the shipped
// design data and meshes (the build's generated resources, then the authored ones) or presets given
// by the test, with a resource cache for the meshes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/AppKernel.h"
#include "engine/runtime/Random.h"
#include "engine/scene/ResourceCache.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleService.h"
#include "puzzle/model/PuzzleStructGenerator.h"

namespace tessera::puzzle::tests {

using C = PuzzleConnector;

inline core::PuzzleItemTypePresetDef Preset(std::string id, std::string mesh, PuzzleItemConnectors c,
                                            int rotation) {
    return {std::move(id), std::move(mesh), c.Up, c.Left, c.Down, c.Right, rotation};
}

class PuzzleKernelFixture {
public:
    // presets: none loads the shipped design data.
    explicit PuzzleKernelFixture(
        std::optional<std::vector<core::PuzzleItemTypePresetDef>> presets = std::nullopt) {
        if (presets) {
            Balance.PuzzleItems = std::move(*presets);
        } else {
            Balance.Load();
        }
        Container().Bind<core::PuzzleBalance>(&Balance, false);
    }
    ~PuzzleKernelFixture() { _kernel->Dispose(); }

    // Registers and initializes the catalogue, the generator and the puzzle service.
    PuzzleItemService& Start() {
        Items = Container().BindSingle<PuzzleItemService>().Object();
        Generator = Container().BindSingle<PuzzleStructGenerator>().Object();
        Container().BindSingle<PuzzleService>();
        Container().Initialize<PuzzleItemService>();
        return *Items;
    }

    core::DiContainer& Container() { return _kernel->Container(); }

    // The shape a struct item's key names.
    const PuzzleItemType& TypeOf(const PuzzleItemTypeKey& key) const {
        for (const auto& type : Items->PuzzleItemTypes()) {
            if (type.Key() == key) {
                return type;
            }
        }
        throw std::logic_error("no shape " + key.ToString());
    }

    engine::ResourceCache Cache;
    core::PuzzleBalance Balance;
    PuzzleItemService* Items = nullptr;
    PuzzleStructGenerator* Generator = nullptr;

private:
    std::shared_ptr<core::AppKernel> _kernel = core::AppKernel::Create();
};

// The next n draws of the shared generator from a seed, as the generator would make them.
inline std::vector<int> Draws(std::uint64_t seed, int n) {
    engine::Random::Seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) {
        draws.push_back(engine::Random::Range(0, 2));
    }
    return draws;
}

}  // namespace tessera::puzzle::tests
