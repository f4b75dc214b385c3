#pragma once
// The registry of categories and levels: built once at start-up from the design data and the saved
// level states, read by the menus and the gallery, called back when a puzzle is finished. It also
// counts the levels finished in this run of the game.
#include <memory>
#include <string>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/IInitializable.h"
#include "core/di/InjectMembers.h"
#include "levels/CategoryModel.h"
#include "levels/LevelModel.h"
#include "levels/LevelStateService.h"
#include "levels/detail/InsertionOrderedMap.h"

namespace tessera::levels {

class LevelService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(LevelService, void, _balance, _stateService)

public:
    LevelService();

    // Builds the categories and levels. Two categories of one name, or a level whose category is
    // not listed, fail (the design data must not hold either).
    void Initialize() override;

    // All categories in design-data order.
    std::vector<CategoryModel*> CategoryModels() const;
    // A name no category has is a KeyNotFoundError.
    CategoryModel& GetCategoryModel(const std::string& category);
    // The next level of the same category, or none after its last; never another category's.
    LevelModel* NextLevel(const LevelModel& level);

    int AnyLevelPassedInSession() const { return _anyLevelPassedInSession; }

    // Handler of every level's EventLevelComplete: counts the completion.
    void OnLevelComplete(LevelModel& model);
    // Handler of every category's EventStateChange: writes the level states.
    void CategoryModelOnEventStateChange();

    LevelStateService& StateService() { return *_stateService; }

private:
    core::Inject<core::PuzzleBalance> _balance;
    core::ThroughInject<LevelStateService> _stateService;

    detail::InsertionOrderedMap<std::unique_ptr<CategoryModel>> _categoryModels;
    std::vector<std::unique_ptr<LevelModel>> _levelModels;  // in design-data order
    int _anyLevelPassedInSession = 0;
};

}  // namespace tessera::levels
