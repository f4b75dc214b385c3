/*
 * Runs the level service through start-up, completed levels and restarts, and checks what is
 * unlocked, what is written and what comes back. Each Start makes a new container and service over
 * the same data directory, so only what was written carries over from one run to the next. After a
 * restart the tests therefore ask the newly returned service for its categories and levels instead
 * of using those of the earlier run. Faulty design data and unknown category names are expected to
 * surface as exceptions.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "tests/levels/LevelsFixture.h"

namespace tessera::levels::tests {
namespace {

std::vector<std::string> Names(const LevelService& service) {
    std::vector<std::string> names;
    for (const CategoryModel* category : service.CategoryModels()) {
        names.push_back(category->Def().Category);
    }
    return names;
}

// Design-data order on purpose: Nature's second level comes first in the list.
LevelsFixture TwoCategories() {
    // Returned as a temporary, so the fixture is built directly in the caller's variable and is
    // never copied or moved. Zeta has no levels, which makes it the empty category of these tests.
    return LevelsFixture({"Zeta", "Alpha", "Nature"},
                         {Level("n2", "Nature", 1), Level("n1", "Nature", 0), Level("a1", "Alpha", 0),
                          Level("a2", "Alpha", 1), Level("a3", "Alpha", 2)});
}

TEST(LevelServiceTest, FirstLaunchMakesTheSmallestIndexOfEachCategoryAndTheFirstListedLevelPlayable) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    // Categories keep the order of the design data; they are not sorted by name.
    EXPECT_EQ(Names(service), (std::vector<std::string>{"Zeta", "Alpha", "Nature"}));
    auto& nature = service.GetCategoryModel("Nature");
    ASSERT_EQ(nature.Levels.size(), 2u);
    // n1 has index 0 and n2 index 1, so n1 leads here although the design data lists n2 first.
    EXPECT_EQ(nature.Levels[0]->Id(), "n1");
    EXPECT_FALSE(nature.Levels[0]->IsLock());
    EXPECT_FALSE(nature.Levels[1]->IsLock());  // the first level of the list, unlocked by the states
    auto& alpha = service.GetCategoryModel("Alpha");
    EXPECT_FALSE(alpha.Levels[0]->IsLock());
    EXPECT_TRUE(alpha.Levels[1]->IsLock());
    EXPECT_TRUE(alpha.Levels[2]->IsLock());
    // A category without levels is still there and must get through start-up.
    EXPECT_TRUE(service.GetCategoryModel("Zeta").Levels.empty());
    EXPECT_EQ(service.AnyLevelPassedInSession(), 0);
    // The unlocks made by the categories are written too.
    EXPECT_EQ(fixture.Stored(), R"([{"Id":"n2","Lock":false,"Passed":false},)"
                                R"({"Id":"n1","Lock":false,"Passed":false},)"
                                R"({"Id":"a1","Lock":false,"Passed":false},)"
                                R"({"Id":"a2","Lock":true,"Passed":false},)"
                                R"({"Id":"a3","Lock":true,"Passed":false}])");
}

TEST(LevelServiceTest, FinishingALevelUnlocksTheNextOfItsCategoryAndWritesAtOnce) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    auto& alpha = service.GetCategoryModel("Alpha");
    alpha.Levels[0]->Complete();
    EXPECT_TRUE(alpha.Levels[0]->IsPassed());
    EXPECT_FALSE(alpha.Levels[1]->IsLock());
    EXPECT_TRUE(alpha.Levels[2]->IsLock());
    // Nothing asks for a save between Complete and this read, so the completion itself must have
    // written the record.
    EXPECT_EQ(fixture.Stored().find(R"({"Id":"a2","Lock":false,"Passed":false})") != std::string::npos, true);

    auto& restarted = fixture.Start();
    EXPECT_TRUE(restarted.GetCategoryModel("Alpha").Levels[0]->IsPassed());
    EXPECT_FALSE(restarted.GetCategoryModel("Alpha").Levels[1]->IsLock());
}

TEST(LevelServiceTest, FinishingTheLastLevelPassesItUnlocksNothingAndSurvivesARestart) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    auto& alpha = service.GetCategoryModel("Alpha");
    // a3 is still locked and is completed directly, without a1 and a2.
    LevelModel* last = alpha.Levels[2];
    last->Complete();
    EXPECT_TRUE(last->IsPassed());
    // Completing sets the passed mark and leaves the lock alone. Unlocking only goes forward, so
    // a2 stays locked as well.
    EXPECT_TRUE(last->IsLock());
    EXPECT_TRUE(alpha.Levels[1]->IsLock());
    auto& restarted = fixture.Start();
    EXPECT_TRUE(restarted.GetCategoryModel("Alpha").Levels[2]->IsPassed());
}

TEST(LevelServiceTest, NextLevelStaysInsideTheCategory) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    auto& nature = service.GetCategoryModel("Nature");
    EXPECT_EQ(service.NextLevel(*nature.Levels[0]), nature.Levels[1]);
    // n2 is the last of Nature. The service returns null and does not go on to a level of another
    // category.
    EXPECT_EQ(service.NextLevel(*nature.Levels[1]), nullptr);
}

TEST(LevelServiceTest, EveryCompletionCountsReplaysIncluded) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    LevelModel* level = service.GetCategoryModel("Nature").Levels[0];
    level->Complete();
    // The level is already passed by now, yet the second completion counts too.
    level->Complete();
    EXPECT_EQ(service.AnyLevelPassedInSession(), 2);
    // The count belongs to one run: it is not saved and starts again at 0.
    EXPECT_EQ(fixture.Start().AnyLevelPassedInSession(), 0);
}

TEST(LevelServiceTest, ACategoryAllPassedIsLeftAlone) {
    auto fixture = TwoCategories();
    // Both Nature levels are passed and unlocked, so the start-up walk runs to the end of the
    // category and finds nothing to unlock.
    fixture.Saved(R"([{"Id":"n2","Lock":false,"Passed":true},{"Id":"n1","Lock":false,"Passed":true}])");
    auto& service = fixture.Start();
    for (LevelModel* level : service.GetCategoryModel("Nature").Levels) {
        EXPECT_FALSE(level->IsLock());
        EXPECT_TRUE(level->IsPassed());
    }
}

TEST(LevelServiceTest, BrokenDesignDataStopsStartUp) {
    {
        // Two categories with one name. The fixture takes the data as it is, and the error comes
        // from Start.
        LevelsFixture fixture({"Art", "Art"}, {Level("a", "Art", 0)});
        EXPECT_THROW(fixture.Start(), engine::DuplicateKeyError);
    }
    {
        // Level b names a category that is not in the list.
        LevelsFixture fixture({"Art"}, {Level("a", "Art", 0), Level("b", "Nowhere", 0)});
        EXPECT_THROW(fixture.Start(), engine::KeyNotFoundError);
    }
}

TEST(LevelServiceTest, UnknownCategoryNameIsAnError) {
    auto fixture = TwoCategories();
    auto& service = fixture.Start();
    // Names are matched with case, so "nature" does not find "Nature".
    EXPECT_THROW(service.GetCategoryModel("nature"), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace tessera::levels::tests
