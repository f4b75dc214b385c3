/*
 * Carries progress through one category: AddLevel subscribes to a level, whose completion then
 * sets its pass flag, unlocks its neighbour and raises EventStateChange. The neighbour is found by
 * position in Levels, so Validate has to sort the list before completions and NextLevel follow
 * Index order.
 */
#include "levels/CategoryModel.h"

#include <algorithm>

namespace tessera::levels {

CategoryModel::CategoryModel(const core::CategoryDef& def) : _def(&def) {}

void CategoryModel::AddLevel(LevelModel& model) {
    model.EventLevelComplete.Add([this](LevelModel& level) { OnLevelComplete(level); });
    Levels.push_back(&model);
}

void CategoryModel::OnLevelComplete(LevelModel& model) {
    model.State->Passed = true;
    const int index = GetLevelIndex(model);
    // A level of another category (never hooked up by the service) unlocks nothing here.
    if (index >= 0 && index + 1 < static_cast<int>(Levels.size())) {
        // Completing index 2 of 5 levels unlocks index 3; completing index 4 has nothing to
        // unlock.
        Levels[static_cast<std::size_t>(index) + 1]->State->Lock = false;
    }
    // Written even when nothing was unlocked: the pass itself must reach storage.
    EventStateChange.Invoke();
}

LevelModel* CategoryModel::NextLevel(const LevelModel& model) const {
    const int index = GetLevelIndex(model);
    if (index < 0 || index + 1 >= static_cast<int>(Levels.size())) {
        return nullptr;
    }
    return Levels[static_cast<std::size_t>(index) + 1];
}

int CategoryModel::GetLevelIndex(const LevelModel& model) const {
    const auto it = std::find(Levels.begin(), Levels.end(), &model);
    return it == Levels.end() ? -1 : static_cast<int>(it - Levels.begin());
}

void CategoryModel::Validate() {
    std::vector<LevelModel*> sorted = Levels;
    std::stable_sort(sorted.begin(), sorted.end(), [](const LevelModel* a, const LevelModel* b) {
        return a->Def().Index < b->Def().Index;
    });
    Levels = std::move(sorted);
    // With passed, passed, locked, locked, the third level is unlocked and the walk ends, leaving
    // the fourth locked. If the third is already open, nothing changes and no event is raised.
    for (LevelModel* level : Levels) {
        if (!level->IsLock() && level->IsPassed()) {
            continue;
        }
        if (level->IsLock()) {
            level->State->Lock = false;
            EventStateChange.Invoke();
        }
        return;
    }
}

}  // namespace tessera::levels
