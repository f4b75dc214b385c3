/*
 * Builds a small working game world for each scene or screen test and takes it down again
 * afterwards. The container fills screens with the fixture's own journal, so a test can read from
 * that member what the screens wrote. Scenes name their default screen by type, and the managers
 * make the objects from templates when a test first asks for them. Types, resource root, canvas
 * and bindings therefore have to be in place before the first scene is requested.
 */
#pragma once
// Test scenes and screens (templates in resources/Tests/Screens, found by the game's naming rule)
// over a real kernel, object manager, pool and main canvas. Every screen writes what happens to it
// into a shared journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/di/AppKernel.h"
#include "core/localization/UiService.h"
#include "core/scenes/IHidable.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/SceneManager.h"
#include "core/scenes/SceneViewModel.h"
#include "core/scenes/ScreenViewModel.h"
#include "core/views/SceneObjectManager.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tessera::core::test {

struct ScreenJournal {
    std::vector<std::string> Lines;
};

// A screen that records its showings and hidings and whether it was filled and initialized.
class RecordingScreen : public ScreenViewModel, public IShowable, public IHidable, public IInitializable {
    // Names the member that the container fills; without a journal, Filled answers false and Write
    // records nothing.
    TESSERA_INJECT_MEMBERS(RecordingScreen, ScreenViewModel, _journal)

public:
    void OnShow() override {
        // The state is captured before WhenShown runs, because that callback may call the manager
        // and change what is active.
        ActiveWhenShown = Object().ActiveSelf();
        Write("show");
        if (WhenShown) {
            WhenShown();
        }
    }
    void OnHide() override {
        ActiveWhenHidden = Object().ActiveSelf();
        Write("hide");
    }
    void Initialize() override {
        ++InitializeCount;
        Write("init");
    }
    bool Filled() const { return static_cast<bool>(_journal); }
    // What the screen does as it is shown, after recording it.
    std::function<void()> WhenShown;
    int InitializeCount = 0;
    // ActiveWhenHidden starts at true, so reading false proves that OnHide ran on an inactive
    // object. ActiveWhenShown starts at false and needs a "show" line beside it to prove anything.
    bool ActiveWhenShown = false;
    bool ActiveWhenHidden = true;

private:
    // Keeps only what follows the last "::" of the class name, so a name ending in "::HomeScreen"
    // gives the line "HomeScreen show". Without a journal the call does nothing.
    void Write(const std::string& what) {
        if (_journal) {
            _journal->Lines.push_back(ClassName().substr(ClassName().rfind("::") + 2) + " " + what);
        }
    }
    Inject<ScreenJournal> _journal;
};

class HomeScreen : public RecordingScreen {};
class LevelsScreen : public RecordingScreen {};
class GalleryScreen : public RecordingScreen {};
class DialogScreen : public RecordingScreen {};
class BoardScreen : public RecordingScreen {};
// WrongScreen and GhostScreen are left out of RegisterScreens; they serve the tests in which
// making a screen fails.
class WrongScreen : public RecordingScreen {};
class GhostScreen : public RecordingScreen {};
// A behaviour under a screen's name that is no screen.
class PlainScreen : public engine::Component {};

class TestMainScene : public SceneViewModel, public IInitializable {
public:
    // Set in the constructor because the screens are made while the scene's copy is being made,
    // and the type must be known by then.
    TestMainScene() { DefaultScreenType = &ViewType::Of<HomeScreen>(); }
    void Initialize() override { ++InitializeCount; }
    int InitializeCount = 0;
};

class TestPuzzleScene : public SceneViewModel {
public:
    TestPuzzleScene() { DefaultScreenType = &ViewType::Of<BoardScreen>(); }
};

// Registered like the working scenes, but its template does not carry this class, so asking for it
// throws InvalidConversionError.
class BrokenScene : public SceneViewModel {
public:
    BrokenScene() { DefaultScreenType = &ViewType::Of<HomeScreen>(); }
};
class GhostScene : public SceneViewModel {};

class ScreensFixture : public ::testing::Test {
protected:
    // Types and the resource root come first because making a template's copy needs both.
    // SceneManager is resolved last, when the services around it are already bound.
    ScreensFixture() {
        RegisterScreens();
        engine::Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources/Tests/Screens"});
        kernel = AppKernel::Create();
        engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        ui.Set(nullptr, canvas);
        ui.Initialize();
        // The journal and the UI service are members bound by pointer, so they have to stay alive
        // as long as the container uses them.
        Container().Bind<ScreenJournal>(&journal, false);
        Container().Bind<UiService>(&ui, false);
        Container().BindStageSingle<SceneObjectManager>();
        scenes = Container().BindSingle<SceneManager>().Object();
    }
    ~ScreensFixture() override {
        // Members are destroyed only after this body, so the kernel is disposed while the scene,
        // journal and UI service still exist. The roots are static state and would otherwise carry
        // over into the next test.
        kernel->Dispose();
        engine::Resources::SetRoots({});
    }

    void RegisterScreens() {
        componentTypes.Register<HomeScreen>();
        componentTypes.Register<LevelsScreen>();
        componentTypes.Register<GalleryScreen>();
        componentTypes.Register<DialogScreen>();
        componentTypes.Register<BoardScreen>();
        componentTypes.Register<PlainScreen>();
        componentTypes.Register<TestMainScene>();
        componentTypes.Register<TestPuzzleScene>();
        componentTypes.Register<BrokenScene>();
    }

    DiContainer& Container() { return kernel->Container(); }
    engine::Transform& CanvasTransform() const { return canvas->GetTransform(); }
    // Reads the state in the hierarchy and not the object's own flag, so a screen under an
    // inactive parent counts as down.
    static bool Up(const engine::Component& screen) { return screen.Object().ActiveInHierarchy(); }

    // Members are destroyed in reverse order, so the scene goes before the cache and the type
    // registry.
    engine::ComponentTypeRegistry componentTypes;
    engine::ResourceCache cache;
    engine::Scene scene;
    std::shared_ptr<AppKernel> kernel;
    engine::Canvas* canvas = nullptr;
    UiService ui;
    ScreenJournal journal;
    SceneManager* scenes = nullptr;
};

}  // namespace tessera::core::test
