/*
 * Checks that BindStageSingle puts a component on a new scene object, fills its injected members
 * and registers it in the container. The scene must exist and Catalogue be bound before the call.
 */
#include <gtest/gtest.h>

#include "core/di/DiContainer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::ditest {

struct Catalogue {};

class StageService : public engine::Component {
    TESSERA_INJECT_MEMBERS(StageService, engine::Component, _catalogue)
public:
    Catalogue* CatalogueMember() const { return _catalogue.Get(); }
    bool CreatedBeforeFill = false;

protected:
    // Notes the state at creation, since once the member is filled nothing else would show which
    // came first.
    void Created() override { CreatedBeforeFill = _catalogue.Get() == nullptr; }

private:
    core::Inject<Catalogue> _catalogue;
};

TEST(BindStageSingleTest, MakesAnObjectNamedLikeTheTypeCarryingTheRegisteredFilledComponent) {
    engine::Scene scene;
    core::DiContainer container;
    container.BindSingle<Catalogue>();
    // Compared as a difference, so the test does not assume that a new scene has no roots.
    const int rootsBefore = scene.RootCount();

    container.BindStageSingle<StageService>();

    ASSERT_EQ(scene.RootCount(), rootsBefore + 1);
    engine::SceneObject* holder = scene.Find("StageService");
    ASSERT_NE(holder, nullptr);
    auto* component = holder->GetComponent<StageService>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(container.Resolve<StageService>(), component);
    EXPECT_EQ(component->CatalogueMember(), container.Resolve<Catalogue>());
    EXPECT_TRUE(component->CreatedBeforeFill) << "the component is made first, then filled";
}

}  // namespace tessera::ditest
