/*
 * Checks that saved puzzles are stored, found and removed by level and difficulty together, and
 * that this survives a new start of the game. Records go in through the service, and the results
 * are read back through it or, for the order of records, from the raw stored text. Restart throws
 * away the kernel and the service but keeps the scratch data, so what is found afterwards must
 * have come from storage.
 */
#include <gtest/gtest.h>

#include "core/save/PuzzleGameSaveService.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "tests/puzzle/PuzzleKernelFixture.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::puzzle::tests {
namespace {

// Both levels share one level state, so it is the definitions' ids that tell them apart.
class PuzzleSaveServiceTest : public ::testing::Test {
protected:
    PuzzleSaveServiceTest() {
        a.Id = "A";
        a.SizeX = 2;
        a.SizeY = 1;
        b.Id = "B";
        Restart();
    }

    // A fresh run: a new store read from the preference store and a new service.
    void Restart() {
        data.Restart();
        _kernel.reset();  // resource caches nest: the old one goes before the new one comes
        _kernel = std::make_unique<PuzzleKernelFixture>();
        _kernel->Start();
        _kernel->Container().BindSingle<core::PuzzleGameSaveService>();
        // The service belongs to the kernel just built, so the pointer is renewed with each
        // restart. It is initialized after the bindings, once the save store can be resolved.
        service = _kernel->Container().BindSingle<PuzzleSaveService>().Object();
        _kernel->Container().Initialize<PuzzleSaveService>();
    }

    // Builds a small record without pieces. The marker goes into the struct's width, where the
    // tests read it back to tell which save they have found.
    static std::unique_ptr<core::PuzzleState> State(const std::string& id, Difficult difficult,
                                                    int marker = 0) {
        auto state = std::make_unique<core::PuzzleState>();
        state->Id = core::PuzzleSaveKey{difficult, id};
        state->PuzzleStructItem = PuzzleStruct{std::vector<PuzzleStructItem>{}, {marker, 0}};
        // Creates an empty list, which is not the same as leaving the optional without a value.
        state->ItemStates.emplace();
        return state;
    }

    std::string Stored() { return data.Store().GetString("PuzzleStates"); }

    ::tessera::tests::ScratchDataDirectory data;
    core::LevelDef a;
    core::LevelDef b;
    core::LevelState state{"A", false, false};
    levels::LevelModel levelA{a, &state};
    levels::LevelModel levelB{b, &state};
    PuzzleSaveService* service = nullptr;

private:
    std::unique_ptr<PuzzleKernelFixture> _kernel;
};

TEST_F(PuzzleSaveServiceTest, SaveReplacesOnlyTheRecordOfItsKeyAndMovesItToTheEnd) {
    service->Save(State("A", Difficult::Easy, 1));
    service->Save(State("A", Difficult::Hard, 2));
    // The third save has the key of the first. It replaces that record and goes to the end,
    // leaving Hard with 2 and then Easy with 3.
    service->Save(State("A", Difficult::Easy, 3));
    ASSERT_NE(service->Find(levelA, Difficult::Easy), nullptr);
    EXPECT_EQ(service->Find(levelA, Difficult::Easy)->PuzzleStructItem->Size.x, 3);
    EXPECT_EQ(service->Find(levelA, Difficult::Hard)->PuzzleStructItem->Size.x, 2);
    const std::string stored = Stored();
    const auto hard = stored.find(R"("Difficult":"Hard")");
    const auto easy = stored.find(R"("Difficult":"Easy")");
    ASSERT_NE(hard, std::string::npos);
    EXPECT_GT(easy, hard);
    // Searching on from just past the first match shows that the old Easy record is gone and not
    // merely hidden behind the newer one.
    EXPECT_EQ(stored.find(R"("Difficult":"Easy")", easy + 1), std::string::npos);

    // Up to here Find could have answered from memory; after the restart the answers come from
    // what was written.
    Restart();
    EXPECT_EQ(service->Find(levelA, Difficult::Easy)->PuzzleStructItem->Size.x, 3);
    EXPECT_TRUE(service->IsSaved(levelA, Difficult::Hard));
}

TEST_F(PuzzleSaveServiceTest, FindMatchesLevelAndDifficultyBoth) {
    service->Save(State("A", Difficult::Easy));
    EXPECT_TRUE(service->IsSaved(levelA, Difficult::Easy));
    // One part of the key matches in each of these two checks, and that is not enough.
    EXPECT_FALSE(service->IsSaved(levelA, Difficult::Medium));
    EXPECT_FALSE(service->IsSaved(levelB, Difficult::Easy));
}

TEST_F(PuzzleSaveServiceTest, RecordWithoutAKeyNeverMatches) {
    auto keyless = State("A", Difficult::Easy);
    // The key is optional in a record. Saving one without it is accepted, but no lookup finds it.
    keyless->Id.reset();
    service->Save(std::move(keyless));
    EXPECT_FALSE(service->IsSaved(levelA, Difficult::Easy));
}

// The finished puzzle's record leaves storage at once, so the next start offers no "continue".
TEST_F(PuzzleSaveServiceTest, CompletedPuzzleIsGoneNowAndAfterARestart) {
    service->Save(State("A", Difficult::Easy));
    service->Save(State("A", Difficult::Hard));
    // The model needs no played round: its level and difficulty are enough to pick the record to
    // remove.
    const PuzzleModel finished(levelA, Difficult::Easy);
    service->PuzzleComplete(finished);
    EXPECT_FALSE(service->IsSaved(levelA, Difficult::Easy));
    Restart();
    EXPECT_FALSE(service->IsSaved(levelA, Difficult::Easy));
    // The same level's other difficulty has to stay, since completing a puzzle removes one key and
    // not the whole level.
    EXPECT_TRUE(service->IsSaved(levelA, Difficult::Hard));
}

TEST_F(PuzzleSaveServiceTest, FirstLaunchHasNoSavedPuzzles) {
    EXPECT_FALSE(service->IsSaved(levelA, Difficult::Easy));
    EXPECT_EQ(service->Find(levelB, Difficult::Hard), nullptr);
    // A missing record is refused with an exception, while a lookup that finds nothing returns
    // null.
    EXPECT_THROW(service->Save(nullptr), engine::MissingArgumentError);
}

TEST(PuzzleSaveKeyTest, KeysCompareByValue) {
    const core::PuzzleSaveKey one{Difficult::Medium, "A"};
    // The id is built from a separate string, so equality has to come from the text and not from a
    // shared pointer.
    const core::PuzzleSaveKey other{Difficult::Medium, std::string("A")};
    EXPECT_EQ(one, other);
    EXPECT_NE(one, (core::PuzzleSaveKey{Difficult::Easy, "A"}));
    // A key without an id differs from one that has it, even at the same difficulty.
    EXPECT_NE(one, (core::PuzzleSaveKey{Difficult::Medium, std::nullopt}));
}

}  // namespace
}  // namespace tessera::puzzle::tests
