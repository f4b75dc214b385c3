#pragma once
// One category at run time: its levels in Index order, the rule that the first level not yet
// passed is always playable, and unlocking the next level when one is finished.
#include <vector>

#include "core/balance/CategoryDef.h"
#include "engine/runtime/Event.h"
#include "levels/LevelModel.h"

namespace tessera::levels {

class CategoryModel {
public:
    explicit CategoryModel(const core::CategoryDef& def);
    CategoryModel(const CategoryModel&) = delete;
    CategoryModel& operator=(const CategoryModel&) = delete;

    // Owned by the design data. Def().Category is the category's name and key.
    const core::CategoryDef& Def() const { return *_def; }

    // The category's levels (owned by the level service); sorted by Index after Validate.
    std::vector<LevelModel*> Levels;

    // A lock or pass flag of one of the levels changed.
    engine::Event<> EventStateChange;

    // Hooks this category's completion handler to the level, then appends it.
    void AddLevel(LevelModel& model);
    // Marks the level passed, unlocks the one after it and raises EventStateChange.
    void OnLevelComplete(LevelModel& model);
    // The level after this one in Levels; none for the last one or a level of another category.
    LevelModel* NextLevel(const LevelModel& model) const;
    // The level's position in Levels, or -1.
    int GetLevelIndex(const LevelModel& model) const;
    // Sorts Levels by Index (stable) and unlocks the first level that is not both unlocked and passed.
    void Validate();

private:
    const core::CategoryDef* _def;
};

}  // namespace tessera::levels
