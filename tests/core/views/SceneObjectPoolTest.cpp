/*
 * Checks which object the pool hands out and where it parks the ones given back, using test
 * templates loaded from the resources folder. Alloc returns a parked object or makes a copy, Free
 * files the object under the template it is given, and a provider does both for one blueprint. The
 * fixture builds a new kernel, scene and cache for each test, so counts of roots, holders and
 * parked objects start fresh. The provider tests also replace or dispose the kernel, because a
 * provider may be made before a kernel exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/views/SceneObjectPool.h"
#include "core/views/SceneObjectProvider.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneTemplate.h"
#include "tests/core/views/ViewsFixture.h"

namespace tessera::core::test {

using ::testing::HasSubstr;

class SceneObjectPoolTest : public ViewsFixture {
protected:
    // Each call loads again, so a test often passes one handle to Alloc and another to Free. The
    // pool has to treat both as the same template.
    engine::TemplateHandle Plain() { return engine::SceneTemplate::Load("Tests/Views/Plain"); }
    engine::TemplateHandle Tile() { return engine::SceneTemplate::Load("Tests/Views/Tile"); }
};

TEST_F(SceneObjectPoolTest, PoolMakesItsRootObjectAtTheSceneRoot) {
    // The lookup comes before any Pool() call, so the root object must exist as soon as the
    // fixture has bound the pool.
    engine::SceneObject* root = scene.Find("SceneObjectPool");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&root->GetTransform(), &Pool().Root());
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_NE(scene.Find("SceneObjectManager"), nullptr);
}

TEST_F(SceneObjectPoolTest, AllocWithAnEmptyPoolMakesACopyWithTheAskedVisibility) {
    engine::SceneObject& holder = scene.CreateObject("Holder");
    engine::SceneObject& shown = Pool().Alloc(Plain(), &holder.GetTransform(), true);
    engine::SceneObject& hidden = Pool().Alloc(Plain(), nullptr, false);

    EXPECT_NE(&shown, &hidden);
    EXPECT_TRUE(shown.ActiveInHierarchy());  // the template is stored inactive
    EXPECT_EQ(shown.GetTransform().Parent(), &holder.GetTransform());
    // (1, 2, 3) is the placement the template itself gives; being put under a holder must not
    // change it.
    EXPECT_EQ(shown.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_EQ(hidden.GetTransform().Parent(), nullptr);
    // Allocating makes no pool holder.
    EXPECT_EQ(Pool().Root().ChildCount(), 0);
}

TEST_F(SceneObjectPoolTest, FreeParksUnderOneHolderPerTemplateNamedLikeIt) {
    engine::SceneObject& a = Pool().Alloc(Plain(), nullptr, true);
    engine::SceneObject& b = Pool().Alloc(Plain(), nullptr, true);
    engine::SceneObject& tile = Pool().Alloc(Tile(), nullptr, true);
    // Moves the object off the template's (1, 2, 3), so the last check can tell a kept placement
    // from a reset one.
    a.GetTransform().SetLocalPosition({7, 8, 9});

    Pool().Free(a, Plain());
    Pool().Free(b, Plain());
    Pool().Free(tile, Tile());

    // Three objects from two templates give two holders, ordered by first Free: a makes child 0, b
    // joins it, and tile makes child 1.
    ASSERT_EQ(Pool().Root().ChildCount(), 2);
    EXPECT_EQ(Pool().Root().GetChild(0)->Object().Name, "Plain");
    EXPECT_EQ(Pool().Root().GetChild(1)->Object().Name, "Tile");
    EXPECT_EQ(a.GetTransform().Parent(), Pool().Root().GetChild(0));
    EXPECT_EQ(b.GetTransform().Parent(), Pool().Root().GetChild(0));
    EXPECT_EQ(tile.GetTransform().Parent(), Pool().Root().GetChild(1));
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(tile.ActiveSelf());
    // Parking keeps the local placement.
    EXPECT_EQ(a.GetTransform().LocalPosition(), engine::Vector3(7, 8, 9));
}

TEST_F(SceneObjectPoolTest, AllocTakesTheLastParkedObjectFirst) {
    engine::SceneObject& a = Pool().Alloc(Plain(), nullptr, true);
    engine::SceneObject& b = Pool().Alloc(Plain(), nullptr, true);
    Pool().Free(a, Plain());
    Pool().Free(b, Plain());
    engine::SceneObject& parent = scene.CreateObject("Parent");

    // Parked in the order a, b, so b comes out first and a second. Both must take on the new
    // parent and visibility rather than those of their earlier use.
    EXPECT_EQ(&Pool().Alloc(Plain(), &parent.GetTransform(), true), &b);
    EXPECT_EQ(&Pool().Alloc(Plain(), nullptr, false), &a);
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_EQ(b.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    // The pool is empty again: the next one is a new copy.
    engine::SceneObject& c = Pool().Alloc(Plain(), nullptr, true);
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
}

TEST_F(SceneObjectPoolTest, ObjectFreedUnderAnotherTemplateIsHandedOutForThatTemplate) {
    engine::SceneObject& plain = Pool().Alloc(Plain(), nullptr, true);
    // The template passed to Free decides the pool, not the one the object was copied from.
    Pool().Free(plain, Tile());
    EXPECT_EQ(&Pool().Alloc(Tile(), nullptr, true), &plain);
}

TEST_F(SceneObjectPoolTest, InstantiateByPathWithoutATemplateNamesThePath) {
    // Counted beforehand to show that the failed call leaves no half-made object in the scene.
    const int roots = scene.RootCount();
    try {
        Manager().Instantiate("Tests/Views/Nowhere", nullptr);
        FAIL() << "no error";
    } catch (const engine::MissingArgumentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Tests/Views/Nowhere"));
    }
    EXPECT_EQ(scene.RootCount(), roots);
}

TEST_F(SceneObjectPoolTest, InstantiateByTemplateKeepsPlacementAndActiveState) {
    engine::SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({100, 0, 0});
    // Unlike Alloc, this call takes no visibility, so the copy stays inactive as the template is
    // stored. Its local position stays (1, 2, 3) although the parent sits at (100, 0, 0).
    engine::SceneObject& copy = Manager().Instantiate(*Plain(), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
}

TEST_F(SceneObjectPoolTest, ProviderFillsItselfWhenTheKernelExists) {
    SceneObjectProvider provider;
    provider.SetBlueprint(Plain());
    engine::SceneObject& object = provider.Alloc(nullptr, true);
    provider.Free(object);
    EXPECT_EQ(Pool().ParkedCount(*Plain()), 1);
}

TEST_F(SceneObjectPoolTest, ProviderMadeBeforeTheKernelTouchesNoContainer) {
    // The fixture's destructor disposes this kernel again, so Dispose has to bear a second call.
    kernel->Dispose();
    engine::LogCapture log;
    SceneObjectProvider provider;
    EXPECT_EQ(log.ErrorCount(), 0);
    provider.SetBlueprint(Plain());
    // Without a kernel at its first use either, it says what is missing.
    EXPECT_THROW(provider.Alloc(nullptr, true), engine::MissingObjectError);
}

TEST_F(SceneObjectPoolTest, ProviderMadeBeforeTheKernelFillsItselfAtItsFirstUse) {
    // Keeps the first kernel alive after the member is replaced, since its container is still
    // asked for the pool below.
    auto current = kernel;
    kernel->Dispose();
    SceneObjectProvider provider;
    provider.SetBlueprint(Plain());
    kernel = AppKernel::Create();
    // Binds the existing pool instance to the new kernel, so the provider works with the same
    // parked objects that the old container reports.
    Container().Bind<SceneObjectPool>(current->Container().Resolve<SceneObjectPool>(), false);
    engine::SceneObject& object = provider.Alloc(nullptr, true);
    provider.Free(object);
    EXPECT_EQ(current->Container().Resolve<SceneObjectPool>()->ParkedCount(*Plain()), 1);
}

TEST_F(SceneObjectPoolTest, NoTemplateIsAMissingArgument) {
    engine::SceneObject& object = scene.CreateObject("Loose");
    EXPECT_THROW(Pool().Alloc({}, nullptr, true), engine::MissingArgumentError);
    // The object is a live one, so only the empty template handle can cause the error.
    EXPECT_THROW(Pool().Free(object, {}), engine::MissingArgumentError);
}

}  // namespace tessera::core::test
