#pragma once
// What the tests that start the whole game share: a scratch data folder, reminders kept in memory
// (a test never schedules the desktop's real timers), a fresh analytics sink in that folder for
// each test, the host's headless options, and where a widget shows on screen. A fixture derives
// from GameHostFixture, or from its own gtest base and GameTestEnvironment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/analytics/Analytics.h"
#include "platform/notifications/Notifications.h"
#include "tests/platform/notifications/MemoryNotificationPlatform.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::tests {

class GameTestEnvironment {
public:
    GameTestEnvironment() {
        auto reminders = std::make_unique<MemoryNotificationPlatform>();
        Reminders = reminders.get();
        platform::Notifications::SetPlatform(std::move(reminders));
        // The sink opens its file in the data folder of the test that first logs.
        platform::Analytics::SetService(nullptr);
    }
    ~GameTestEnvironment() {
        platform::Analytics::SetService(nullptr);
        platform::Notifications::SetPlatform(nullptr);
    }
    GameTestEnvironment(const GameTestEnvironment&) = delete;
    GameTestEnvironment& operator=(const GameTestEnvironment&) = delete;

    // Headless, on a fixed step of 1/60 s.
    static app::CommandLine HeadlessOptions(int width, int height) {
        app::CommandLine options;
        options.Headless = true;
        options.Width = width;
        options.Height = height;
        options.FixedStep = 1.0f / 60.0f;
        return options;
    }

    // How many times the game logged this analytics event in this test.
    int AnalyticsCount(const std::string& event) const { return Data.AnalyticsCount(event); }

    // Where a point of a widget, given as a fraction of its size (the centre by default), shows
    // on screen through a camera, in pixels from the bottom left.
    static engine::Vector2 OnScreen(const engine::Camera& camera, const engine::RectTransform& rect,
                                    engine::Vector2 fraction = {0.5f, 0.5f}) {
        const engine::Rect& r = rect.GetRect();
        const engine::Vector3 local(r.X + r.Width * fraction.x, r.Y + r.Height * fraction.y, 0.0f);
        return engine::RectTransformUtility::WorldToScreenPoint(&camera,
                                                                rect.GetTransform().TransformPoint(local));
    }
    // The same through the game's interface camera.
    static engine::Vector2 OnScreen(app::GameHost& host, const engine::RectTransform& rect,
                                    engine::Vector2 fraction = {0.5f, 0.5f}) {
        return OnScreen(host.Application()->GetUiService().UiCamera()->Camera(), rect, fraction);
    }

    ScratchDataDirectory Data;
    // What the game scheduled; owned by the notification platform holder.
    MemoryNotificationPlatform* Reminders = nullptr;
};

class GameHostFixture : public ::testing::Test, public GameTestEnvironment {};

// A setting of the build changed for one test; the build's settings are read again afterwards.
class SettingForTest {
public:
    SettingForTest(const std::string& key, std::string value) {
        engine::Settings::Set(key, std::move(value));
    }
    ~SettingForTest() { engine::Settings::Load(); }
    SettingForTest(const SettingForTest&) = delete;
    SettingForTest& operator=(const SettingForTest&) = delete;

    // No house ad can load: their document is not in the bucket (nor need the bucket be reachable).
    static SettingForTest NoHouseAds() {
        return SettingForTest("HouseAdsKey", "config/no-such-house-ads.json");
    }
};

}  // namespace tessera::tests
