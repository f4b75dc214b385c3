#pragma once
// A kernel with the object manager and the pool, over a fresh scene and resource cache that read
// the game's resources folder (the test templates live in resources/Tests/Views).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/di/AppKernel.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"

namespace tessera::core::test {

class ViewsFixture : public ::testing::Test {
protected:
    ViewsFixture() {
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

    engine::ResourceCache cache;
    engine::Scene scene;
    std::shared_ptr<AppKernel> kernel;
};

}  // namespace tessera::core::test
