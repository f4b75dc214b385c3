#pragma once
// A container with design data and the real saved-game store on a scratch data directory, and a
// level service registered the way start-up registers it.
#include <memory>
#include <string>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/DiContainer.h"
#include "core/save/PuzzleGameSaveService.h"
#include "levels/LevelService.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::levels::tests {

inline core::LevelDef Level(std::string id, std::string category, int index) {
    core::LevelDef def;
    def.Id = std::move(id);
    def.Image = def.Id;
    def.Category = std::move(category);
    def.Index = index;
    def.SizeX = 4;
    def.SizeY = 3;
    return def;
}

class LevelsFixture {
public:
    LevelsFixture(std::vector<std::string> categories, std::vector<core::LevelDef> levels) {
        _balance.Category.emplace();
        for (auto& name : categories) {
            _balance.Category->push_back(core::CategoryDef{std::move(name)});
        }
        _balance.Levels = std::move(levels);
    }

    // Saved states as the store holds them before the game starts.
    void Saved(const std::string& json) { Data.Store().SetString("LevelStates", json); }

    // A fresh run: a new container, store and level service, initialized.
    LevelService& Start() {
        Data.Restart();
        _container = std::make_unique<core::DiContainer>();
        _container->Bind<core::PuzzleBalance>(&_balance, false);
        _container->BindSingle<core::PuzzleGameSaveService>();
        _service = _container->BindSingle<LevelService>().Object();
        _container->Initialize<LevelService>();
        return *_service;
    }

    std::string Stored() { return Data.Store().GetString("LevelStates"); }
    core::PuzzleBalance& Balance() { return _balance; }

    ::tessera::tests::ScratchDataDirectory Data;

private:
    core::PuzzleBalance _balance;
    std::unique_ptr<core::DiContainer> _container;
    LevelService* _service = nullptr;
};

}  // namespace tessera::levels::tests
