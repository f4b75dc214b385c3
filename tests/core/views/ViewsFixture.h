#pragma once
// A kernel with the object manager and the pool, over a fresh scene and resource cache that read
// the game's resources folder (the test templates live in resources/Tests/Views). Templates may
// name the engine's and the framework's components and the test tile views.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CoreComponents.h"
#include "core/di/AppKernel.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EngineComponents.h"
#include "tests/core/views/TileViews.h"

namespace tessera::core::test {

class ViewsFixture : public ::testing::Test {
protected:
    ViewsFixture() {
        engine::RegisterComponents(componentTypes);
        core::RegisterComponents(componentTypes);
        componentTypes.Register<TileView>();
        componentTypes.Register<TileListView>();
        engine::Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        kernel = AppKernel::Create();
        Container().BindStageSingle<SceneObjectManager>();
        Container().BindSingle<SceneObjectPool>();
    }
    ~ViewsFixture() override {
        kernel->Dispose();
        engine::Resources::SetRoots({});
    }

    DiContainer& Container() { return kernel->Container(); }
    SceneObjectPool& Pool() { return *Container().Resolve<SceneObjectPool>(); }
    SceneObjectManager& Manager() { return *Container().Resolve<SceneObjectManager>(); }

    engine::ComponentTypeRegistry componentTypes;
    engine::ResourceCache cache;
    engine::Scene scene;
    std::shared_ptr<AppKernel> kernel;
};

}  // namespace tessera::core::test
