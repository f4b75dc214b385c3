/*
 * Builds the level registry from the design data and wires its events: a finished level raises the
 * session counter, then its category unlocks the next one and raises EventStateChange, which
 * flushes the saved states. Categories point at levels this service owns, and levels point at
 * records of the state service.
 */
#include "levels/LevelService.h"

#include <algorithm>

#include "engine/runtime/Errors.h"

namespace tessera::levels {

namespace {

// When several records share an id, the first one wins. The list must hold no null records; the
// state service's Initialize removes them.
core::LevelState* FirstStateOf(core::LevelStateList& states, const std::string& id) {
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const std::unique_ptr<core::LevelState>& state) { return state->Id == id; });
    return it == states.end() ? nullptr : it->get();
}

}  // namespace

LevelService::LevelService() : _stateService(std::make_unique<LevelStateService>()) {}

void LevelService::Initialize() {
    if (_balance == nullptr) {
        throw engine::MissingObjectError("LevelService::Initialize(): no PuzzleBalance was injected");
    }
    _categoryModels.Clear();
    _levelModels.clear();
    // Has to run before the levels are made: it adds records for new levels, which FirstStateOf
    // then finds.
    _stateService->Initialize();

    if (_balance->Category) {
        for (const core::CategoryDef& def : *_balance->Category) {
            auto category = std::make_unique<CategoryModel>(def);
            category->EventStateChange.Add([this] { CategoryModelOnEventStateChange(); });
            _categoryModels.Add(def.Category, std::move(category));
        }
    }
    if (_balance->Levels) {
        for (const core::LevelDef& def : *_balance->Levels) {
            auto level =
                std::make_unique<LevelModel>(def, FirstStateOf(_stateService->LevelStates(), def.Id));
            // Added before AddLevel hooks in the category, so the count is already raised when the
            // category's handler runs.
            level->EventLevelComplete.Add([this](LevelModel& model) { OnLevelComplete(model); });
            _categoryModels.Get(def.Category)->AddLevel(*level);
            // Moving the pointer does not move the level, so the address the category holds stays
            // valid.
            _levelModels.push_back(std::move(level));
        }
    }
    // Only now does each category hold all its levels, which the sort and the unlocking need.
    for (auto& [name, category] : _categoryModels) {
        category->Validate();
    }
}

std::vector<CategoryModel*> LevelService::CategoryModels() const {
    std::vector<CategoryModel*> categories;
    categories.reserve(_categoryModels.Count());
    for (const auto& [name, category] : _categoryModels) {
        categories.push_back(category.get());
    }
    return categories;
}

CategoryModel& LevelService::GetCategoryModel(const std::string& category) {
    return *_categoryModels.Get(category);
}

LevelModel* LevelService::NextLevel(const LevelModel& level) {
    return GetCategoryModel(level.Def().Category).NextLevel(level);
}

void LevelService::OnLevelComplete(LevelModel&) {
    ++_anyLevelPassedInSession;
}

void LevelService::CategoryModelOnEventStateChange() {
    _stateService->Flush();
}

}  // namespace tessera::levels
