// The connection notice: hidden at start, shown for its duration of game time, and a new failure
// while it is up restarts its time.
#include <gtest/gtest.h>

#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "menus/NeedInternetConnectionNotifyer.h"

using namespace tessera;
using tessera::menus::NeedInternetConnectionNotifyer;

namespace {

engine::MainLoopOptions TenthSecondFrames() {
    engine::MainLoopOptions options;
    options.FixedFrameStep = 0.1f;
    return options;
}

class NeedInternetConnectionNotifyerTest : public testing::Test {
protected:
    NeedInternetConnectionNotifyerTest() : loop(TenthSecondFrames()) {
        scene.Attach(loop);
        notice = &scene.CreateObject("NeedInternetConnection").AddComponent<NeedInternetConnectionNotifyer>();
        notice->SetShowDuration(3.0f);
    }

    // Runs frames until this much game time has passed since the test began.
    void RunUntil(double seconds) {
        while (engine::Time::GameTime() - start < seconds - 1e-6) {
            loop.RunFrame();
        }
    }

    engine::MainLoop loop;
    engine::Scene scene;
    NeedInternetConnectionNotifyer* notice = nullptr;
    double start = 0.0;
};

}  // namespace

TEST_F(NeedInternetConnectionNotifyerTest, HiddenFromTheStart) {
    EXPECT_FALSE(notice->Object().ActiveSelf());
}

TEST_F(NeedInternetConnectionNotifyerTest, ShowsForItsDurationThenHides) {
    loop.RunFrame();
    start = engine::Time::GameTime();
    notice->Show();
    EXPECT_TRUE(notice->IsShown());
    RunUntil(2.9);
    EXPECT_TRUE(notice->IsShown());
    RunUntil(3.2);
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(NeedInternetConnectionNotifyerTest, SecondFailureOneSecondLaterKeepsItUpUntilThreeSecondsAfterIt) {
    loop.RunFrame();
    start = engine::Time::GameTime();
    notice->Show();
    RunUntil(1.0);
    notice->Show();
    RunUntil(3.5);  // the first display's time is over, but it was taken over
    EXPECT_TRUE(notice->IsShown());
    RunUntil(3.9);
    EXPECT_TRUE(notice->IsShown());
    RunUntil(4.2);
    EXPECT_FALSE(notice->IsShown());
}
