/*
 * Checks how saved level states are merged with the levels of the design data at start-up. Most
 * tests put a JSON list in the store first, then start the service and look at the merged states
 * or at the text written back. Saved records keep their order, and levels without a record are
 * added after them. The category's own unlocking also runs during Start, so a lock flag seen
 * afterwards may come from either step.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "tests/levels/LevelsFixture.h"

namespace tessera::levels::tests {
namespace {

class LevelStateServiceTest : public ::testing::Test {
protected:
    LevelsFixture fixture{{"Nature"},
                          {Level("A", "Nature", 0), Level("B", "Nature", 1), Level("C", "Nature", 2)}};
};

TEST_F(LevelStateServiceTest, FirstLaunchWritesEveryLevelLockedButTheFirst) {
    fixture.Start();
    EXPECT_EQ(fixture.Stored(), R"([{"Id":"A","Lock":false,"Passed":false},)"
                                R"({"Id":"B","Lock":true,"Passed":false},)"
                                R"({"Id":"C","Lock":true,"Passed":false}])");
}

TEST_F(LevelStateServiceTest, LevelsAddedByAnUpdateGetLockedStatesAtTheEnd) {
    // There is no record for C, and B stands before A. The result is B, A, C: saved order first,
    // then the missing level.
    fixture.Saved(R"([{"Id":"B","Lock":false,"Passed":true},{"Id":"A","Lock":false,"Passed":true}])");
    auto& service = fixture.Start();
    const auto& states = service.StateService().LevelStates();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]->Id, "B");
    EXPECT_EQ(states[1]->Id, "A");
    EXPECT_TRUE(states[0]->Passed && states[1]->Passed);
    EXPECT_EQ(states[2]->Id, "C");
    // C is the first level of its category not yet passed, so the category unlocks it.
    EXPECT_FALSE(states[2]->Passed);
}

TEST_F(LevelStateServiceTest, StateOfARemovedLevelIsKeptAndWrittenAgain) {
    fixture.Saved(R"([{"Id":"A","Lock":false,"Passed":false},{"Id":"Gone","Lock":false,"Passed":true}])");
    fixture.Start();
    // Gone has no level in the design data, but it keeps its place and its passed mark. B and C
    // follow it as new, locked records.
    EXPECT_EQ(fixture.Stored(), R"([{"Id":"A","Lock":false,"Passed":false},)"
                                R"({"Id":"Gone","Lock":false,"Passed":true},)"
                                R"({"Id":"B","Lock":true,"Passed":false},)"
                                R"({"Id":"C","Lock":true,"Passed":false}])");
}

TEST_F(LevelStateServiceTest, FirstSavedStateIsUnlockedWhicheverLevelItBelongsTo) {
    fixture.Saved(R"([{"Id":"C","Lock":true,"Passed":false},{"Id":"A","Lock":true,"Passed":false}])");
    auto& service = fixture.Start();
    const auto& states = service.StateService().LevelStates();
    EXPECT_EQ(states[0]->Id, "C");
    // The category cannot have done this: its walk stops at A, the first level by index that is
    // not passed. C is unlocked because its record comes first in the list.
    EXPECT_FALSE(states[0]->Lock);
}

TEST_F(LevelStateServiceTest, OfTwoStatesWithOneIdTheFirstIsUsed) {
    fixture.Saved(R"([{"Id":"A","Lock":false,"Passed":true},{"Id":"A","Lock":true,"Passed":false}])");
    auto& service = fixture.Start();
    auto& nature = service.GetCategoryModel("Nature");
    // Compares addresses: the level must work on the first record itself, since the second one
    // says locked and not passed.
    EXPECT_EQ(nature.Levels[0]->State, service.StateService().LevelStates()[0].get());
    EXPECT_TRUE(nature.Levels[0]->IsPassed());
}

TEST(LevelStateServiceEmptyTest, NoLevelsAndNothingSavedFails) {
    // Without levels and saved records the list of states is empty, so there is no first state to
    // unlock, and Start throws.
    LevelsFixture fixture{{"Nature"}, {}};
    EXPECT_THROW(fixture.Start(), engine::Error);
}

}  // namespace
}  // namespace tessera::levels::tests
