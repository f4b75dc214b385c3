#pragma once
// The board's world for tests: the puzzle services over the shipped design data and meshes, the
// object pool, the engine's and the puzzle's components, and a fixed-step main loop with real
// input, tweens and the event system, the board camera's collider raycaster after the (absent) canvases.
#include <gtest/gtest.h>

#include <memory>

#include "core/CoreComponents.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/input/ColliderRaycaster.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EngineComponents.h"
#include "levels/LevelModel.h"
#include "puzzle/PuzzleComponents.h"
#include "tests/puzzle/PuzzleKernelFixture.h"
#include "tests/support/TestLoop.h"

namespace tessera::puzzle::tests {

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float FrameStep = 1.0f / 60.0f;

    // withTestCamera: the fixture's own camera raycasts the board (tests of single components).
    explicit BoardFixture(bool withTestCamera = true) : _withTestCamera(withTestCamera) {
        engine::RegisterComponents(types);
        core::RegisterComponents(types);
        puzzle::RegisterComponents(types);
        puzzle.Start();
        puzzle.Container().BindStageSingle<core::SceneObjectManager>();
        puzzle.Container().BindSingle<core::SceneObjectPool>();
        scene.Attach(loop, &puzzle.Cache);
        if (_withTestCamera) {
            events.AddRaycaster(raycaster);
        }
        camera.Position = {0.0f, 0.0f, -10.0f};
        camera.OrthographicSize = 5.0f;
    }
    ~BoardFixture() override {
        if (_withTestCamera) {
            events.RemoveRaycaster(raycaster);
        }
    }

    // A level of this grid at Easy.
    levels::LevelModel& Level(int columns, int rows) {
        def.Id = "board-test";
        def.SizeX = columns;
        def.SizeY = rows;
        return level;
    }

    engine::ComponentTypeRegistry types;
    PuzzleKernelFixture puzzle;
    engine::MainLoop loop{tessera::tests::FixedSteps(FrameStep)};
    engine::TweenManager tweens{loop};
    engine::Scene scene;
    engine::Input input{loop};
    engine::EventSystem events{loop, input};
    engine::Camera camera;
    engine::ColliderRaycaster raycaster{camera};
    engine::TestInput fingers{input, engine::TestInput::Route::Direct};
    engine::Texture pictureTexture{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)};
    engine::Sprite picture{&pictureTexture};
    core::LevelDef def;
    core::LevelState state{"board-test", false, false};
    levels::LevelModel level{def, &state};

private:
    bool _withTestCamera;
};

}  // namespace tessera::puzzle::tests
