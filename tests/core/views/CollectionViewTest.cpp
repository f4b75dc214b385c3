/*
 * Exercises a list of views that follows a list of int models and takes its view objects from a
 * pool. Bind reuses the views already in place, adds missing ones and parks the surplus, while
 * Add, Remove and Clear change the list directly. The fixture logs the create and destroy
 * callbacks in one list, and the views write their own steps into the journal. Comparing pointers,
 * parents and parked counts tells a reused view from a new one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/views/CollectionView.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneTemplate.h"
#include "tests/core/views/ViewsFixture.h"

namespace tessera::core::test {

using ::testing::ElementsAre;

class CollectionViewTest : public ViewsFixture {
protected:
    CollectionViewTest() {
        // Bound before the first tile is made, since tiles are filled from this container.
        Container().Bind<Journal>(&journal, false);
        list = &engine::SceneTemplate::Instantiate("Tests/Views/TileList", nullptr);
        auto* holder = list->GetComponent<TileListView>();
        if (holder == nullptr) {
            // Throws because gtest's fatal assertions cannot be used in a constructor, and the
            // next step would dereference a null holder.
            throw std::logic_error("Tests/Views/TileList has no TileListView");
        }
        tiles = &holder->Tiles();
        // The handler reads the model, so it relies on OnCreate being called after the model has
        // been set.
        tiles->OnCreate = [this](TileView* view) {
            events.push_back("create " + std::to_string(view->Model()));
        };
        tiles->OnDestroy = [this](TileView* view) {
            events.push_back("destroy " + std::to_string(view->Model()));
        };
    }

    std::vector<int> Models() const {
        std::vector<int> models;
        for (TileView* view : *tiles) {
            models.push_back(view->Model());
        }
        return models;
    }
    const engine::SceneTemplate& TileTemplate() const { return *tiles->Provider().Blueprint(); }
    engine::Transform& Content() const { return *list->GetTransform().Find("Content"); }
    // Counts the object itself along with everything below it, so a childless object gives 1.
    static int CountBelow(const engine::Transform& transform) {
        int count = 1;
        for (int i = 0; i < transform.ChildCount(); ++i) {
            count += CountBelow(*transform.GetChild(i));
        }
        return count;
    }
    // Covers every root of the scene, so an extra copy is noticed wherever it hangs.
    int CountObjects() const {
        int count = 0;
        for (int i = 0; i < scene.RootCount(); ++i) {
            count += CountBelow(scene.GetRoot(i).GetTransform());
        }
        return count;
    }

    Journal journal;
    engine::SceneObject* list = nullptr;
    CollectionView<int, TileView>* tiles = nullptr;
    std::vector<std::string> events;
};

TEST_F(CollectionViewTest, TemplateSetsRootAndBlueprint) {
    EXPECT_EQ(tiles->Root(), &Content());
    EXPECT_EQ(tiles->Provider().Blueprint().Path(), "Tests/Views/Tile");
}

TEST_F(CollectionViewTest, BindingFiveToAnEmptyCollectionAddsFiveInModelOrder) {
    tiles->Bind({10, 11, 12, 13, 14});

    EXPECT_THAT(Models(), ElementsAre(10, 11, 12, 13, 14));
    EXPECT_THAT(events, ElementsAre("create 10", "create 11", "create 12", "create 13", "create 14"));
    ASSERT_EQ(Content().ChildCount(), 5);
    // The order of children under the root has to match the order of the list, position by
    // position.
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject& child = Content().GetChild(i)->Object();
        EXPECT_EQ(child.GetComponent<TileView>(), (*tiles)[i]);
        EXPECT_TRUE(child.ActiveInHierarchy());
        // The copy keeps the template's local placement under the collection's root.
        EXPECT_EQ(child.GetTransform().LocalPosition(), engine::Vector3(3, 4, 0));
    }
}

TEST_F(CollectionViewTest, BindingThreeToFiveRebindsInPlaceAndParksTheLastTwoInOrder) {
    tiles->Bind({10, 11, 12, 13, 14});
    // Keeps the pointers, so that identity can be compared after the list has changed.
    std::vector<TileView*> before(tiles->begin(), tiles->end());
    events.clear();

    tiles->Bind({20, 21, 22});

    EXPECT_THAT(Models(), ElementsAre(20, 21, 22));
    EXPECT_EQ(std::vector<TileView*>(tiles->begin(), tiles->end()),
              (std::vector<TileView*>{before[0], before[1], before[2]}));
    // Positions 0 to 2 take 20, 21 and 22 without any event. Only positions 3 and 4 are surplus,
    // and they still hold 13 and 14 when they are reported.
    EXPECT_THAT(events, ElementsAre("destroy 13", "destroy 14"));
    for (int i : {3, 4}) {
        EXPECT_FALSE(before[i]->Object().ActiveSelf());
        // Parking has two parts: the object is made inactive and moves under the pool's holder for
        // its template.
        EXPECT_EQ(before[i]->GetTransform().Parent(), Pool().HolderOf(TileTemplate()));
    }
    // The rebound views never left the list's root.
    EXPECT_EQ(Content().ChildCount(), 3);

    // The last one parked comes back first, then the one before it.
    EXPECT_EQ(tiles->Add(30), before[4]);
    EXPECT_EQ(tiles->Add(31), before[3]);
    EXPECT_EQ(before[4]->GetTransform().Parent(), &Content());
    EXPECT_TRUE(before[4]->Object().ActiveInHierarchy());
}

TEST_F(CollectionViewTest, BindingNothingRemovesEveryView) {
    tiles->Bind({1, 2, 3});
    events.clear();

    tiles->Bind(std::vector<int>{});

    EXPECT_EQ(tiles->Count(), 0);
    // With no models all three views are surplus, and they go from front to back.
    EXPECT_THAT(events, ElementsAre("destroy 1", "destroy 2", "destroy 3"));
    EXPECT_EQ(Pool().ParkedCount(TileTemplate()), 3);
    EXPECT_EQ(Content().ChildCount(), 0);
}

TEST_F(CollectionViewTest, ClearThenAddingAsManyReusesEveryParkedObject) {
    tiles->Bind({1, 2, 3, 4});
    std::vector<TileView*> before(tiles->begin(), tiles->end());
    const int objects = CountObjects();

    tiles->Clear();
    EXPECT_EQ(tiles->Count(), 0);
    EXPECT_EQ(Pool().ParkedCount(TileTemplate()), 4);
    for (int model : {5, 6, 7, 8}) {
        tiles->Add(model);
    }

    EXPECT_EQ(Pool().ParkedCount(TileTemplate()), 0);
    // Taken back last-parked first.
    EXPECT_EQ(std::vector<TileView*>(tiles->begin(), tiles->end()),
              (std::vector<TileView*>{before[3], before[2], before[1], before[0]}));
    // Models follow the order of the Add calls even though the objects come back reversed: model 5
    // now sits in the view that held 4.
    EXPECT_THAT(Models(), ElementsAre(5, 6, 7, 8));
    // Nothing was made but the template's holder, by the first Free.
    EXPECT_EQ(CountObjects(), objects + 1);
}

TEST_F(CollectionViewTest, ClearFreesEachViewBeforeReportingIt) {
    tiles->Bind({1, 2});
    std::vector<std::string> order;
    // The active flag tells whether the pool has already taken the view when the handler runs.
    tiles->OnDestroy = [&](TileView* view) {
        order.push_back(std::to_string(view->Model()) +
                        (view->Object().ActiveSelf() ? " active" : " parked"));
    };
    tiles->Clear();
    // The model can still be read after parking, which is what lets a handler tell the views
    // apart.
    EXPECT_THAT(order, ElementsAre("1 parked", "2 parked"));
}

TEST_F(CollectionViewTest, RemoveReportsTheViewBeforeFreeingIt) {
    tiles->Bind({1, 2, 3});
    TileView* middle = (*tiles)[1];
    std::vector<std::string> order;
    tiles->OnDestroy = [&](TileView* view) {
        order.push_back(std::to_string(view->Model()) +
                        (view->Object().ActiveSelf() ? " active" : " parked"));
    };

    EXPECT_TRUE(tiles->Remove(middle));
    // The reverse of Clear: here the handler sees a view that is still active, so a handler used
    // for both cannot depend on the active state.
    EXPECT_THAT(order, ElementsAre("2 active"));
    EXPECT_THAT(Models(), ElementsAre(1, 3));
    EXPECT_FALSE(middle->Object().ActiveSelf());
    // A view not in the list is still reported and parked, and the answer is false.
    EXPECT_FALSE(tiles->Remove(middle));
}

TEST_F(CollectionViewTest, ViewFromThePoolIsFilledAndInitializedBeforeItsModelIsSet) {
    tiles->Bind({1});
    TileView* view = (*tiles)[0];
    tiles->Clear();
    // The view was filled when it was first made. Without this call the check of Filled below
    // would pass even if taking it from the pool filled nothing.
    view->ForgetJournal();
    journal.Lines.clear();

    EXPECT_EQ(tiles->Add(42), view);

    EXPECT_TRUE(view->Filled());
    // Has to stop the test on failure, because the two lines are read by index next.
    ASSERT_EQ(journal.Lines.size(), 2u);
    EXPECT_THAT(journal.Lines[0], ::testing::EndsWith("init filled"));
    EXPECT_THAT(journal.Lines[1], ::testing::EndsWith("model 42"));
}

TEST_F(CollectionViewTest, NewViewIsFilledAndInitializedBeforeItsModelIsSet) {
    tiles->Add(7);
    ASSERT_EQ(journal.Lines.size(), 2u);
    EXPECT_THAT(journal.Lines[0], ::testing::EndsWith("init filled"));
    EXPECT_THAT(journal.Lines[1], ::testing::EndsWith("model 7"));
}

TEST_F(CollectionViewTest, IndexerReplacesWithoutTouchingThePool) {
    tiles->Bind({1, 2});
    TileView* first = (*tiles)[0];
    (*tiles)[0] = (*tiles)[1];
    // Both positions now hold the second view. The first has left the list but is still active and
    // not parked, so dealing with it is up to the caller.
    EXPECT_EQ(Pool().ParkedCount(TileTemplate()), 0);
    EXPECT_TRUE(first->Object().ActiveSelf());
    // With two entries the valid positions are 0 and 1, so an index equal to the count is already
    // out of range.
    EXPECT_THROW((*tiles)[2], engine::ArgumentOutOfRangeError);
}

TEST_F(CollectionViewTest, ListEditsByPositionAreNotSupported) {
    tiles->Bind({1});
    EXPECT_THROW(tiles->IndexOf((*tiles)[0]), engine::NotImplementedError);
    EXPECT_THROW(tiles->Insert(0, (*tiles)[0]), engine::NotImplementedError);
    EXPECT_THROW(tiles->RemoveAt(0), engine::NotImplementedError);
    // The refused calls must leave the list as it was.
    EXPECT_EQ(tiles->Count(), 1);
}

TEST_F(CollectionViewTest, RemovingWithoutAHandlerStillParksTheView) {
    tiles->OnDestroy = nullptr;
    tiles->Bind({1, 2});
    TileView* last = (*tiles)[1];
    // Position 0 is rebound and position 1 is surplus, so this call reaches the point where the
    // handler would be called.
    tiles->Bind({1});
    EXPECT_FALSE(last->Object().ActiveSelf());
    EXPECT_EQ(Pool().ParkedCount(TileTemplate()), 1);
}

}  // namespace tessera::core::test
