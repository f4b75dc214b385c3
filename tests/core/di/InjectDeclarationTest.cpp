/*
 * Checks injection for an object that calls ResolveAll on itself while it is being constructed,
 * and for a copy of such an object. A last test covers the shortening of type names.
 */
#include <gtest/gtest.h>

#include "core/di/DiContainer.h"
#include "core/di/InjectMembers.h"

// Objects that fill themselves through the kernel, as models and views do.
namespace tessera::ditest {

struct Catalogue {};

class SelfFillingModel {
    TESSERA_INJECT_MEMBERS(SelfFillingModel, void, _catalogue)
public:
    // Markers are constructed before the constructor body runs, so they can be filled here. The
    // dependencies have to be registered before the model is made.
    explicit SelfFillingModel(core::DiContainer& container) { container.ResolveAll(this); }
    Catalogue* CatalogueMember() const { return _catalogue.Get(); }

private:
    core::Inject<Catalogue> _catalogue;
};

TEST(InjectDeclarationTest, AnObjectFillsItselfInItsConstructor) {
    core::DiContainer container;
    Catalogue catalogue;
    container.Bind<Catalogue>(&catalogue, false);
    SelfFillingModel model(container);
    EXPECT_EQ(model.CatalogueMember(), &catalogue);
}

TEST(InjectDeclarationTest, CopiedObjectsKeepTheirMarkersKnown) {
    core::DiContainer container;
    Catalogue catalogue;
    container.Bind<Catalogue>(&catalogue, false);
    SelfFillingModel model(container);
    // The implicit copy constructor runs here, not the one that calls ResolveAll, yet the copied
    // marker must still pass the list check.
    SelfFillingModel copy = model;
    EXPECT_NO_THROW(container.ResolveAll(copy));
    EXPECT_EQ(copy.CatalogueMember(), &catalogue);
}

// Only qualifiers before the first angle bracket are dropped; the template argument keeps its full
// name.
TEST(InjectDeclarationTest, ShortTypeNameDropsNamespacesOutsideTemplateArguments) {
    EXPECT_EQ(core::ShortTypeName("tessera::core::SceneObjectManager"), "SceneObjectManager");
    EXPECT_EQ(core::ShortTypeName("Plain"), "Plain");
    EXPECT_EQ(core::ShortTypeName("tessera::core::ObjectSaveAdapter<tessera::core::SoundState>"),
              "ObjectSaveAdapter<tessera::core::SoundState>");
}

}  // namespace tessera::ditest
