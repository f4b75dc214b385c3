/*
 * Checks how a category orders its levels, which one it unlocks when validated, and how finishing
 * a level unlocks the next. The levels are built by hand from an index and two flags, with no
 * container and no saved game behind them. Each model works on a state entry the builder owns, so
 * a test changes levels through the category or a model and reads the outcome back from the
 * models. A counter on the state-change event shows how often the category reported a change. The
 * last test takes a level model on its own, to separate what the model does from what its category
 * adds.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "levels/CategoryModel.h"
#include "tests/levels/LevelsFixture.h"

namespace tessera::levels::tests {
namespace {

struct Flags {
    bool Lock;
    bool Passed;
};

// A category built by hand, with a counter of its state-change events.
class CategoryBuilder {
public:
    // Ids follow the order of the list (L0, L1, ...) whatever the index is. The counter is added
    // after the levels, so Changes covers only what happens once the category is complete. Call it
    // once per builder: a second call would append to the same category and count each event
    // twice.
    CategoryModel& Build(const std::vector<std::pair<int, Flags>>& levels) {
        for (const auto& [index, flags] : levels) {
            _defs.push_back(Level("L" + std::to_string(_defs.size()), "Art", index));
            _states.push_back(core::LevelState{_defs.back().Id, flags.Lock, flags.Passed});
            _models.push_back(std::make_unique<LevelModel>(_defs.back(), &_states.back()));
            _category.AddLevel(*_models.back());
        }
        _category.EventStateChange.Add([this] { ++Changes; });
        return _category;
    }
    // Counts in the order given to Build, not in the sorted order of the category's Levels.
    LevelModel& Model(std::size_t i) { return *_models[i]; }

    int Changes = 0;

private:
    // Declared before _category, which is constructed from it.
    core::CategoryDef _def{"Art"};
    CategoryModel _category{_def};
    // Deques, because push_back leaves existing elements where they are. The models are given the
    // address of their state, and a growing vector would leave those pointers dangling.
    std::deque<core::LevelDef> _defs;
    std::deque<core::LevelState> _states;
    std::vector<std::unique_ptr<LevelModel>> _models;
};

class CategoryModelTest : public ::testing::Test, protected CategoryBuilder {};

TEST_F(CategoryModelTest, ValidateSortsByIndexKeepingDesignOrderForEqualIndexes) {
    // Indexes 2, 1, 2, 0 sort to models 3, 1, 0, 2. Models 0 and 2 share index 2 and stay in the
    // order they were added.
    auto& category = Build({{2, {true, false}}, {1, {true, false}}, {2, {true, false}}, {0, {true, false}}});
    category.Validate();
    ASSERT_EQ(category.Levels.size(), 4u);
    EXPECT_EQ(category.Levels[0], &Model(3));
    EXPECT_EQ(category.Levels[1], &Model(1));
    EXPECT_EQ(category.Levels[2], &Model(0));
    EXPECT_EQ(category.Levels[3], &Model(2));
    // The next level is the neighbour in the sorted list, so it may have the same index.
    EXPECT_EQ(category.NextLevel(Model(0)), &Model(2));
}

// The walk passes over levels that are unlocked and passed and stops at the first one that is not.
TEST_F(CategoryModelTest, ValidateWalk) {
    struct Case {
        const char* Name;
        std::vector<std::pair<int, Flags>> Levels;
        // In sorted order, which is also the listed order here because the indexes of each case
        // ascend.
        std::vector<bool> LockedAfter;
        int Changes;
    };
    // The fourth case shows the rule best: level 0 is unlocked and passed, so the walk goes on;
    // level 1 is passed but locked, so it is unlocked and the walk ends; level 2 is never reached
    // and stays locked. That makes one change.
    const std::vector<Case> cases = {
        {"first locked is unlocked", {{0, {true, false}}, {1, {true, false}}}, {false, true}, 1},
        {"passed ones are passed over",
         {{0, {false, true}}, {1, {true, false}}, {2, {true, false}}},
         {false, false, true},
         1},
        {"an unlocked unpassed level stops the walk",
         {{0, {false, false}}, {1, {true, false}}},
         {false, true},
         0},
        {"passed but locked is unlocked when the walk reaches it",
         {{0, {false, true}}, {1, {true, true}}, {2, {true, true}}},
         {false, false, true},
         1},
        {"passed but locked after the stop stays locked",
         {{0, {false, false}}, {1, {true, true}}},
         {false, true},
         0},
        {"all unlocked and passed changes nothing",
         {{0, {false, true}}, {1, {false, true}}},
         {false, false},
         0},
        {"no levels", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new builder for each case, so that levels and the change count do not carry over.
        CategoryBuilder fresh;
        auto& category = fresh.Build(c.Levels);
        category.Validate();
        for (std::size_t i = 0; i < c.LockedAfter.size(); ++i) {
            EXPECT_EQ(category.Levels[i]->IsLock(), c.LockedAfter[i]) << "level " << i;
        }
        EXPECT_EQ(fresh.Changes, c.Changes);
    }
}

TEST_F(CategoryModelTest, CompletingUnlocksOnlyTheNextLevelAndTheLastUnlocksNothing) {
    auto& category = Build({{0, {false, false}}, {1, {true, false}}, {2, {true, false}}});
    category.Validate();
    Model(0).Complete();
    EXPECT_TRUE(Model(0).IsPassed());
    EXPECT_FALSE(Model(1).IsLock());
    EXPECT_TRUE(Model(2).IsLock());
    // Validate added nothing, since level 0 was already unlocked and not passed. Passing level 0
    // and unlocking level 1 are reported as one change.
    EXPECT_EQ(Changes, 1);

    Model(2).Complete();  // played through some other way: passes, unlocks nothing, still reported
    EXPECT_TRUE(Model(2).IsPassed());
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(category.NextLevel(Model(2)), nullptr);
    EXPECT_EQ(category.GetLevelIndex(Model(2)), 2);
}

TEST_F(CategoryModelTest, LevelOfAnotherCategoryHasNoIndexAndNoNext) {
    auto& category = Build({{0, {false, false}}, {1, {true, false}}});
    core::LevelDef def = Level("Other", "Nature", 0);
    core::LevelState state{"Other", true, false};
    LevelModel stranger(def, &state);
    // Position -1 must not be used to work out a next level: -1 + 1 would point at the first level
    // of this category.
    EXPECT_EQ(category.GetLevelIndex(stranger), -1);
    EXPECT_EQ(category.NextLevel(stranger), nullptr);
    category.OnLevelComplete(stranger);
    EXPECT_TRUE(Model(1).IsLock());
}

TEST(LevelModelTest, CompleteWithoutHandlersDoesNothingAndHandlersRunInOrder) {
    core::LevelDef def = Level("A", "Art", 0);
    core::LevelState state{"A", false, false};
    LevelModel model(def, &state);
    // With nobody listening this must simply return, leaving the state as it was.
    model.Complete();
    std::string order;
    model.EventLevelComplete.Add([&](LevelModel& m) { order += "1" + m.Id(); });
    model.EventLevelComplete.Add([&](LevelModel& m) { order += "2" + m.Id(); });
    model.Complete();
    EXPECT_EQ(order, "1A2A");
    EXPECT_FALSE(model.IsLock());
    // Complete only tells its handlers. The passed mark in the other tests comes from the
    // category, and these handlers do not set it.
    EXPECT_FALSE(model.IsPassed());
}

}  // namespace
}  // namespace tessera::levels::tests
