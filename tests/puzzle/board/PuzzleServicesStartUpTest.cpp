// The puzzle and level services registered and initialized in the start-up order of the game,
// on a first run: every marked member resolves, nothing is logged, and a level can be started.
#include <gtest/gtest.h>

#include "core/di/AppKernel.h"
#include "core/save/PuzzleGameSaveService.h"
#include "engine/runtime/Log.h"
#include "engine/scene/ResourceCache.h"
#include "levels/LevelService.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleModel.h"
#include "puzzle/model/PuzzleService.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::puzzle {
namespace {

TEST(PuzzleServicesStartUpTest, FirstRunRegistersAndInitializesInStartUpOrder) {
    // Declared first so that it is destroyed last: the kernel and its services, built below, are
    // gone before the scratch directory is.
    tessera::tests::ScratchDataDirectory data;
    engine::ResourceCache cache;
    engine::LogCapture log;
    auto kernel = core::AppKernel::Create();
    auto& container = kernel->Container();
    container.BindSingle<core::PuzzleBalance>();
    container.BindSingle<core::PuzzleGameSaveService>();
    // Balance is initialized before the remaining services are bound. Those are initialized only
    // once all of them are bound, with the save service ahead of the item service although it was
    // bound later.
    container.Initialize<core::PuzzleBalance>();
    container.BindSingle<PuzzleItemService>();
    container.BindSingle<PuzzleStructGenerator>();
    container.BindSingle<PuzzleService>();
    container.BindSingle<PuzzleSaveService>();
    container.BindSingle<levels::LevelService>();
    container.Initialize<PuzzleSaveService>();
    container.Initialize<PuzzleItemService>();
    container.Initialize<levels::LevelService>();
    // Counted here, so it covers registration and initialization and not the level and puzzle work
    // below.
    EXPECT_EQ(log.ErrorCount(), 0);

    auto& levelService = *container.Resolve<levels::LevelService>();
    ASSERT_EQ(levelService.CategoryModels().size(), 4u);
    for (levels::CategoryModel* category : levelService.CategoryModels()) {
        ASSERT_FALSE(category->Levels.empty());
        // With no saved progress, the first level of a category is open and the second is locked.
        EXPECT_FALSE(category->Levels[0]->IsLock()) << category->Def().Category;
        EXPECT_TRUE(category->Levels[1]->IsLock()) << category->Def().Category;
    }
    levels::LevelModel& first = *levelService.CategoryModels()[0]->Levels[0];
    EXPECT_FALSE(container.Resolve<PuzzleSaveService>()->IsSaved(first, Difficult::Easy));
    const PuzzleModel puzzle(first, Difficult::Easy);
    // A model holds one preset per cell, so the first level has 12 cells at Easy.
    EXPECT_EQ(puzzle.Struct.ItemPresets->size(), 12u);
    kernel->Dispose();
}

}  // namespace
}  // namespace tessera::puzzle
