/*
 * Drives a scene through a real main loop and checks which component hooks run, in what order and
 * how often. Recorders write entries of the form object.Hook into the fixture's journal and count
 * their updates. The scene must be attached to the loop before RunFrame can reach its components.
 * Activating, deactivating, throwing and detaching are then tried between frames or in the middle
 * of an update pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/HookRecorder.h"
#include "tests/support/TestLoop.h"

namespace tessera::engine {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;

class SceneTest : public ::testing::Test {
protected:
    // The loop is declared before the scene, so it exists when the scene attaches and is destroyed
    // after it.
    SceneTest() : loop(tests::FixedSteps()) { scene.Attach(loop); }

    HookRecorder& Recorder(const std::string& name) {
        return scene.CreateObject(name).AddComponent<HookRecorder>(&journal);
    }

    MainLoop loop;
    Scene scene;
    std::vector<std::string> journal;
};

TEST_F(SceneTest, FrameRunsFirstFrameThenFixedUpdateUpdateAndLateUpdate) {
    Recorder("x");
    // Removes the entries written while the component was added, leaving the ones from the frames.
    journal.clear();
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_THAT(journal, ElementsAre("x.FirstFrame", "x.FixedUpdate", "x.Update", "x.LateUpdate",
                                     "x.FixedUpdate", "x.Update", "x.LateUpdate"));
}

TEST_F(SceneTest, PerFrameHooksRunOnlyWhileActiveInHierarchy) {
    auto& recorder = Recorder("x");
    loop.RunFrame();
    recorder.Object().SetActive(false);
    loop.RunFrame();
    loop.RunFrame();
    // One update from the first frame and none from the two frames spent inactive.
    EXPECT_EQ(recorder.Updates, 1);
    EXPECT_EQ(recorder.LateUpdates, 1);
    EXPECT_EQ(recorder.FixedUpdates, 1);
    recorder.Object().SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(recorder.Updates, 2);
    // Switching off and on again must not enter the component twice.
    EXPECT_EQ(scene.Components().ActiveCount(), 1u);
}

TEST_F(SceneTest, FirstFrameWaitsUntilTheComponentIsActiveAndRunsOnce) {
    SceneObject& object = scene.CreateObject("late");
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(&journal);
    loop.RunFrame();
    // An inactive object still gets its created hook, but neither activation nor a first frame.
    EXPECT_THAT(journal, ElementsAre("late.Created"));
    object.SetActive(true);
    loop.RunFrame();
    object.SetActive(false);
    // Switching off and on again must not bring a second FirstFrame; the two updates come from the
    // two frames run while active.
    object.SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.FirstFrame"), 1);
    EXPECT_EQ(recorder.Updates, 2);
}

// Deactivates another object from its own per-frame hook.
class Switcher : public Component {
public:
    SceneObject* Target = nullptr;
    // The state given to the target: false switches it off, true on.
    bool Activate = false;

protected:
    void Update() override {
        if (Target != nullptr) {
            Target->SetActive(Activate);
            // Cleared so that the switch acts in one frame and has to be aimed again for another.
            Target = nullptr;
        }
    }
};

TEST_F(SceneTest, ComponentsLeavingOrJoiningDuringThePassAreHandledSafely) {
    // Added first so that its update comes before the others, which is what lets it change them
    // ahead of their turn.
    auto& first = scene.CreateObject("first").AddComponent<Switcher>();
    auto& second = Recorder("second");
    SceneObject& third = scene.CreateObject("third");
    third.SetActive(false);
    auto& thirdRecorder = third.AddComponent<HookRecorder>(&journal);
    loop.RunFrame();  // first frames
    first.Target = &second.Object();
    loop.RunFrame();  // second leaves before its turn
    EXPECT_EQ(second.Updates, 1);
    first.Target = &third;
    first.Activate = true;
    loop.RunFrame();  // third joins: its first frame comes next frame, then its updates
    // Joining in the middle of a pass gives no update in that pass, so the count is still 0.
    EXPECT_EQ(thirdRecorder.Updates, 0);
    loop.RunFrame();
    EXPECT_EQ(thirdRecorder.Updates, 1);
    // The two are the switcher and the third object's recorder; the second object is still off.
    EXPECT_EQ(scene.Components().ActiveCount(), 2u);
}

class Throwing : public Component {
protected:
    void Update() override { throw std::runtime_error("broken piece"); }
};

TEST_F(SceneTest, HookThatThrowsIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Error);
    // Created before the recorder, so the exception comes while the recorder still waits for its
    // turn.
    scene.CreateObject("bad").AddComponent<Throwing>();
    auto& after = Recorder("after");
    loop.RunFrame();
    EXPECT_EQ(after.Updates, 1);
    EXPECT_TRUE(capture.Contains("broken piece"));
    // The log entry gives component type, hook and object name, enough to find the culprit in a
    // large scene.
    EXPECT_TRUE(capture.Contains("Throwing.Update on \"bad\""));
}

TEST_F(SceneTest, ApplicationNoticesReachActiveComponents) {
    Recorder("on");
    SceneObject& off = scene.CreateObject("off");
    off.AddComponent<HookRecorder>(&journal);
    off.SetActive(false);
    journal.clear();
    loop.Notices().RaisePause(true);
    loop.Notices().RaisePause(false);
    loop.Notices().RaiseLowMemory();
    // Run(1) also plays one frame, which is why the first frame and update entries stand between
    // LowMemory and Quit.
    loop.Run(1);  // raises the quit notice at the end
    EXPECT_THAT(journal, ElementsAre("on.Pause", "on.Resume", "on.LowMemory", "on.FirstFrame",
                                     "on.FixedUpdate", "on.Update", "on.LateUpdate", "on.Quit"));
}

TEST_F(SceneTest, DetachedSceneNoLongerRunsHooks) {
    auto& recorder = Recorder("x");
    scene.Detach();
    loop.RunFrame();
    EXPECT_EQ(recorder.Updates, 0);
    // Detaching cuts the link to the loop but keeps the component in the scene's list, so a direct
    // call still reaches it and the count goes from 0 to 1.
    scene.Components().RunUpdate();
    EXPECT_EQ(recorder.Updates, 1);
}

}  // namespace
}  // namespace tessera::engine
