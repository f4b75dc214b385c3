/*
 * Describes the order in which a tree of scene objects delivers its component hooks, and how
 * objects, components and layers are found. BuildTree gives each object a HookRecorder on one
 * shared journal, so the expected lists are walks over that tree. An object is active in the
 * hierarchy only while it and all its ancestors are switched on, and the activation hooks follow
 * that combined state, not the object's own flag. Components add a switch of their own on top of
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/HookRecorder.h"

namespace tessera::engine {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneObjectTest : public ::testing::Test {
protected:
    // root -> a -> (a1, a2), root -> b ; every object records into the journal.
    SceneObject& Make(const std::string& name, SceneObject* parent) {
        // A parent is handed over as its transform; null makes the object a root of the scene.
        SceneObject& object = scene.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        object.AddComponent<HookRecorder>(&journal);
        return object;
    }
    void BuildTree() {
        root = &Make("root", nullptr);
        a = &Make("a", root);
        a1 = &Make("a1", a);
        a2 = &Make("a2", a);
        b = &Make("b", root);
        // Drops the entries that building the tree wrote, so a test sees only what its own calls
        // cause.
        journal.clear();
    }

    Scene scene;
    std::vector<std::string> journal;
    // The scene creates these objects and the fixture only points at them. They stay null in tests
    // that do not call BuildTree.
    SceneObject* root = nullptr;
    SceneObject* a = nullptr;
    SceneObject* a1 = nullptr;
    SceneObject* a2 = nullptr;
    SceneObject* b = nullptr;
};

TEST_F(SceneObjectTest, AddComponentRunsCreatedThenActivated) {
    SceneObject& object = scene.CreateObject("solo");
    object.AddComponent<HookRecorder>(&journal);
    EXPECT_THAT(journal, ElementsAre("solo.Created", "solo.Activated"));
}

TEST_F(SceneObjectTest, AddComponentOnInactiveObjectRunsOnlyCreated) {
    SceneObject& object = scene.CreateObject("solo");
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(&journal);
    EXPECT_THAT(journal, ElementsAre("solo.Created"));
    // The component itself is still enabled; the inactive object alone makes this false.
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
}

TEST_F(SceneObjectTest, DeactivationRunsChildrenBeforeParentsAndActivationParentsFirst) {
    BuildTree();
    root->SetActive(false);
    // The exact reverse of the activation order below, for siblings as well: b goes before a, and
    // a2 before a1.
    EXPECT_THAT(journal, ElementsAre("b.Deactivated", "a2.Deactivated", "a1.Deactivated", "a.Deactivated",
                                     "root.Deactivated"));
    journal.clear();
    root->SetActive(true);
    EXPECT_THAT(journal,
                ElementsAre("root.Activated", "a.Activated", "a1.Activated", "a2.Activated", "b.Activated"));
}

TEST_F(SceneObjectTest, ChildInactiveOnItsOwnStaysQuietWhenParentComesBack) {
    BuildTree();
    a1->SetActive(false);
    root->SetActive(false);
    // The entries of both switch-offs are dropped, so only the return of the root is compared.
    journal.clear();
    root->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("root.Activated", "a.Activated", "a2.Activated", "b.Activated"));
    EXPECT_FALSE(a1->ActiveInHierarchy());
    EXPECT_FALSE(a1->ActiveSelf());
    EXPECT_TRUE(a2->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, ActivatingChildUnderInactiveParentDeliversNothing) {
    BuildTree();
    a->SetActive(false);
    journal.clear();
    // With a switched off, a1 is inactive in the hierarchy before and after both calls. Only its
    // own flag changes, so there is nothing to deliver.
    a1->SetActive(false);
    a1->SetActive(true);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(a1->ActiveSelf());
    EXPECT_FALSE(a1->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, SettingTheSameActiveStateTwiceDeliversOnce) {
    BuildTree();
    b->SetActive(false);
    b->SetActive(false);
    b->SetActive(true);
    b->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("b.Deactivated", "b.Activated"));
}

TEST_F(SceneObjectTest, DisabledComponentGetsNoHooksUntilEnabled) {
    BuildTree();
    auto* recorder = b->GetComponent<HookRecorder>();
    ASSERT_NE(recorder, nullptr);
    // Disabling a component on an active object delivers Deactivated at once. The root's round
    // trip that follows must add nothing, which is why the count below stays at 1.
    recorder->SetEnabled(false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_THAT(journal, ::testing::Contains("b.Deactivated").Times(1));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("b.Activated")));
    journal.clear();
    // The object is active again by now, so enabling delivers Activated without waiting for
    // another change in the tree.
    recorder->SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("b.Activated"));
}

// A hook that deactivates a sibling while the tree is being activated.
class DeactivateOther : public Component {
public:
    // Has to be set before Activated can run, because the hook uses it without a check for null.
    SceneObject* Other = nullptr;

protected:
    void Activated() override { Other->SetActive(false); }
};

TEST_F(SceneObjectTest, HookThatDeactivatesALaterSiblingKeepsHooksPaired) {
    BuildTree();
    // The tree is switched off before the component is added, since on an active object
    // AddComponent would run Activated while Other is still null.
    root->SetActive(false);
    a->AddComponent<DeactivateOther>().Other = a2;
    journal.clear();
    root->SetActive(true);
    // a2 is switched off by a's hook before the walk reaches it: it must not be activated at all.
    EXPECT_THAT(journal, ElementsAre("root.Activated", "a.Activated", "a1.Activated", "b.Activated"));
    auto* recorder = a2->GetComponent<HookRecorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
}

// Carried by no object until a test adds it, whereas BuildTree puts a HookRecorder on all of them.
class Marker : public Component {};

TEST_F(SceneObjectTest, GetComponentInChildrenSearchesSelfThenDepthFirstAndSkipsInactive) {
    BuildTree();
    auto& onA2 = a2->AddComponent<Marker>();
    auto& onB = b->AddComponent<Marker>();
    // The walk visits root, a, a1, a2 and then b, so the marker on a2 is met first.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), &onA2);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), &onB);
    // Passing true includes inactive objects, which brings a2 back although its parent is switched
    // off.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), &onA2);
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(&onB));
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(true), ElementsAre(&onA2, &onB));
    EXPECT_EQ(a1->GetComponent<Marker>(), nullptr);
    // The search starts at the object itself, so a2's own recorder is found before the one on a.
    // It needs true because a2 is inactive here.
    EXPECT_EQ(a2->GetComponentInParent<HookRecorder>(true), a2->GetComponent<HookRecorder>());
    EXPECT_EQ(root->GetComponentsInChildren<HookRecorder>(true).size(), 5u);
}

TEST_F(SceneObjectTest, LayersByNameAndMask) {
    SceneObject& object = scene.CreateObject("piece");
    EXPECT_EQ(object.Layer(), Layers::Default);
    EXPECT_EQ(object.LayerName(), "Default");
    object.SetLayer(std::string_view("UI"));
    EXPECT_EQ(object.Layer(), Layers::NameToLayer("UI"));
    const int extra = Layers::Register("Preview");
    // Registering a known name again gives back its index and does not use up another layer.
    EXPECT_EQ(Layers::Register("Preview"), extra);
    EXPECT_EQ(Layers::LayerToName(extra), "Preview");
    // A mask has one bit for each layer, at the position of the layer's index.
    EXPECT_EQ(Layers::Mask({"Default", "Preview"}), (1u << Layers::Default) | (1u << extra));
    EXPECT_THROW(object.SetLayer(std::string_view("Nowhere")), KeyNotFoundError);
    EXPECT_THROW(Layers::Mask({"Nowhere"}), KeyNotFoundError);
    // A plain lookup answers an unknown name with -1, while SetLayer and Mask throw, so a misspelt
    // name cannot end up as a layer or a bit.
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
}

TEST_F(SceneObjectTest, SceneFindsObjectsByPath) {
    BuildTree();
    // A path starts with the name of a root object and goes down one child for each slash.
    EXPECT_EQ(scene.Find("root/a/a2"), a2);
    EXPECT_EQ(scene.Find("root/b"), b);
    EXPECT_EQ(scene.Find("root/c"), nullptr);
    // The other four objects have parents and do not count as roots.
    EXPECT_EQ(scene.RootCount(), 1);
}

}  // namespace
}  // namespace tessera::engine
