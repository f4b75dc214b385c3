// The energy screen's video on the real loop: the screen asks for a rewarded ad, a second tap
// while it is on its way asks for nothing more, and only an ad that was shown gives energy and
// closes the screen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Button.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "services/EnergyService.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;
using menus::NeedEnergyScreen;

namespace {

class NeedEnergyScreenTest : public menus::test::MenuScreensFixture {
protected:
    // The screen belongs to the main scene's screen manager, so the main scene has to be shown
    // before it can be fetched.
    NeedEnergyScreen& ShowEnergyScreen(bool needEnergy) {
        menus::MainScene& scene = ShowMainScene();
        auto& screen = scene.ScreenManager()->GetScreen<NeedEnergyScreen>();
        screen.Show(needEnergy);
        return screen;
    }
    // Looks the button up by its path under the screen. It throws when the path or the component
    // is missing, because gtest's ASSERT macros cannot be used in a function that returns a value.
    static engine::Button& WatchButton(NeedEnergyScreen& screen) {
        const engine::Transform* found = screen.GetTransform().Find("Panel/Watch");
        auto* button = found != nullptr ? found->Object().GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            throw std::logic_error("the energy screen has no watch button at Panel/Watch");
        }
        return *button;
    }
    int RecordedEnergy() { return Container().Resolve<services::EnergyService>()->State().Count; }
};

}  // namespace

TEST_F(NeedEnergyScreenTest, OnlyAShownVideoGivesEnergyAndClosesTheScreen) {
    NeedEnergyScreen& screen = ShowEnergyScreen(true);
    engine::Button& watch = WatchButton(screen);
    ASSERT_TRUE(watch.Object().ActiveInHierarchy()) << "the game has a way to show videos";
    // The starting count is read, not assumed, so the checks below are about the change alone.
    const int before = RecordedEnergy();

    watch.Click();
    EXPECT_TRUE(RewardedAd.Showing);
    EXPECT_TRUE(screen.WatchingAd());
    EXPECT_FALSE(watch.Interactable());
    // Called directly, past the button that is now not interactable, so this tests the screen's
    // own guard.
    screen.WatchAd();
    EXPECT_EQ(RewardedAd.Shows, 1) << "a second tap while the video is on its way asks for nothing";

    RewardedAd.Finish(false);
    tests::RunFrames(Loop, 2);
    EXPECT_TRUE(screen.Object().ActiveSelf()) << "no ad was shown: the screen stays";
    EXPECT_TRUE(watch.Interactable());
    EXPECT_EQ(AnalyticsCount("WatchAd"), 0);
    EXPECT_EQ(RecordedEnergy(), before);

    // The failed try must have released the guard, or the number of shows would stay at 1.
    watch.Click();
    EXPECT_EQ(RewardedAd.Shows, 2);
    RewardedAd.Finish(true);
    tests::RunFrames(Loop, 2);
    EXPECT_FALSE(screen.Object().ActiveSelf());
    EXPECT_EQ(AnalyticsCount("WatchAd"), 1);
    // The failed try added 0 and the shown one 5, so the total also proves that energy was given
    // once.
    EXPECT_EQ(RecordedEnergy(), before + 5);
}
