// The reminders at launch against a notification system kept in memory: what is withdrawn, which
// channel, which reminders at which times and in which language, across launches, and a launch
// whose notification system fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/localization/LocalizationUtils.h"
#include "core/save/GameSaveService.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/EngineComponents.h"
#include "services/ServiceComponents.h"
#include "services/notifications/PushNotificationService.h"
#include "tests/platform/notifications/MemoryNotificationPlatform.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using namespace tessera::services;
using namespace std::chrono_literals;

namespace {

using MemoryNotifications = tests::MemoryNotificationPlatform;

// A fixed instant in place of the real time, so that the fire times can be compared exactly.
const auto LaunchTime = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

// Each test gets its own scratch data directory, loop, scene and notification system. The order of
// the fields matters: the scene is attached to the loop and the resources, so it is declared after
// both and destroyed before them. Both kinds of components are registered before a test
// instantiates the template that uses them.
class PushNotificationServiceTest : public ::testing::Test {
protected:
    PushNotificationServiceTest() {
        engine::RegisterComponents(Types);
        services::RegisterComponents(Types);
        Scene.Attach(Loop, &Resources);
    }
    // Runs before any field is destroyed, so the scene lets go of the loop and the resources while
    // they still exist.
    ~PushNotificationServiceTest() override { Scene.Detach(); }

    // The service as the boot scene carries it, with the shipped reminders.
    PushNotificationService& MakeService() {
        // Each call instantiates the template again, so calling this twice stands for two launches
        // that share the same System and clock.
        engine::SceneObject& object = engine::SceneTemplate::Instantiate(kTemplate, nullptr);
        auto* service = object.GetComponent<PushNotificationService>();
        if (service == nullptr) {
            throw std::logic_error("no PushNotificationService in the template");
        }
        // The clock reads Now when the service asks, not when it is made, so a test sets Now
        // before Initialize to choose the time of a launch.
        service->Clock = [this] { return Now; };
        return *service;
    }

    static constexpr const char* kTemplate = "Tests/Services/PushNotificationService";

    tests::ScratchDataDirectory Data;
    engine::MainLoop Loop{tests::FixedSteps()};
    engine::ComponentTypeRegistry Types;
    engine::ResourceCache Resources;
    engine::Scene Scene;
    // Outlives the single launch: what a first service scheduled is still here when a second one
    // initializes.
    MemoryNotifications System;
    std::chrono::system_clock::time_point Now = LaunchTime;
};

// Hands the texts over directly, so the scheduling tests depend neither on the saved language nor
// on the wording of the text table.
ReminderTexts English() {
    return ReminderTexts(core::Language::English, {{"ReminderDay1Title", "Your puzzles are waiting"},
                                                   {"ReminderDay1Text", "Come back"},
                                                   {"ReminderDay3Title", "We miss you!"},
                                                   {"ReminderDay3Text", "Fresh pictures"}});
}

}  // namespace

// The reminders, their delays and their icons come from the template, while the wording comes from
// English(). A change to the shipped reminders therefore has to be matched here.
TEST_F(PushNotificationServiceTest, ALaunchWithdrawsRegistersTheDefaultChannelAndSchedulesEachReminder) {
    PushNotificationService& service = MakeService();
    service.Initialize(System, English());
    EXPECT_EQ(System.Cancels, 1);
    // The size is asserted, not just expected, because the lines after it index the vector and
    // must not run when it is empty.
    ASSERT_EQ(System.Channels.size(), 1u);
    EXPECT_EQ(System.Channels[0].Id, "DefaultChannel");
    EXPECT_EQ(System.Channels[0].Name, "DefaultChannel");
    EXPECT_EQ(System.Channels[0].Description, "DefaultChannel");
    EXPECT_EQ(System.Channels[0].Importance, platform::NotificationImportance::Default);
    ASSERT_EQ(System.Scheduled.size(), 2u);
    EXPECT_EQ(System.Scheduled[0].Title, "Your puzzles are waiting");
    EXPECT_EQ(System.Scheduled[0].Text, "Come back");
    // The delay counts from the service's clock, which still stands at LaunchTime: one day for the
    // first reminder, three days for the second.
    EXPECT_EQ(System.Scheduled[0].FireTime, LaunchTime + 24h);
    EXPECT_EQ(System.Scheduled[0].SmallIcon, "Textures/Notifications/ReminderSmall");
    EXPECT_EQ(System.Scheduled[0].LargeIcon, "Textures/Notifications/ReminderBig");
    EXPECT_EQ(System.Scheduled[1].Title, "We miss you!");
    EXPECT_EQ(System.Scheduled[1].FireTime, LaunchTime + 72h);
}

// The second launch comes 5 h after the first, before any reminder was due. Reminders left from
// the first would make four entries. Instead two remain, at 29 h and 77 h after LaunchTime instead
// of 24 h and 72 h.
TEST_F(PushNotificationServiceTest, TwoLaunchesLeaveExactlyOneSchedulePerReminderTimedFromTheSecond) {
    MakeService().Initialize(System, English());
    Now = LaunchTime + 5h;
    MakeService().Initialize(System, English());
    ASSERT_EQ(System.Scheduled.size(), 2u);
    EXPECT_EQ(System.Scheduled[0].FireTime, LaunchTime + 5h + 24h);
    EXPECT_EQ(System.Scheduled[1].FireTime, LaunchTime + 5h + 72h);
}

// Unlike the other tests, this one goes through ReminderTexts::Load, so it checks the real German
// wording and fails when that wording is edited.
TEST_F(PushNotificationServiceTest, TextsComeInTheSavedLanguageElseTheSystemsFromTheTextTable) {
    core::GameSaveService().SetLanguage(core::Language::German);
    const ReminderTexts german = ReminderTexts::Load();
    EXPECT_EQ(german.Language(), core::Language::German);
    EXPECT_EQ(german.Get("ReminderDay1Title"), "Deine Puzzles warten auf dich");
    EXPECT_EQ(german.Get("ReminderDay3Title"), "Wir vermissen dich!");

    // Without the key the save holds no choice, as on a first launch, and Load has to fall back to
    // the default language.
    Data.Store().DeleteKey("Language");
    const ReminderTexts system = ReminderTexts::Load();
    EXPECT_EQ(system.Language(), core::LocalizationUtils::GetDefault());
    // Load only reads: the language it fell back to must not turn up in the save as if the player
    // had chosen it.
    EXPECT_EQ(core::GameSaveService().Language(), core::Language::Undefine)
        << "the text service saves the choice later";
}

// With an empty table every key is missing. Get returns the key itself, so a reminder still has
// some text, and the log names the key.
TEST_F(PushNotificationServiceTest, AKeyTheTableLacksIsShownAsWrittenAndLogged) {
    engine::LogCapture log;
    const ReminderTexts texts(core::Language::English, {});
    EXPECT_EQ(texts.Get("Come and play"), "Come and play");
    EXPECT_TRUE(log.Contains("has no \"Come and play\""));
}

TEST_F(PushNotificationServiceTest, AFailingNotificationSystemIsLoggedAndTheLaunchGoesOn) {
    // Has to be set before Initialize, since the scheduling happens inside that call.
    System.FailSchedules = true;
    engine::LogCapture log;
    EXPECT_NO_THROW(MakeService().Initialize(System, English()));
    // One error for the whole launch, although the template has two reminders that could each have
    // failed.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Reminders were not scheduled: the notification service is gone"));
}

TEST_F(PushNotificationServiceTest, NoRemindersStillWithdrawsAndRegistersTheChannel) {
    engine::SceneObject& object = Scene.CreateObject("Notifications");
    // Added straight to an object instead of through MakeService, so the reminder list from the
    // template is absent. The clock is not replaced either, which does not matter because no fire
    // time is checked.
    auto& service = object.AddComponent<PushNotificationService>();
    engine::LogCapture log;
    service.Initialize(System, English());
    EXPECT_EQ(System.Cancels, 1);
    EXPECT_EQ(System.Channels.size(), 1u);
    EXPECT_TRUE(System.Scheduled.empty());
    EXPECT_TRUE(log.Contains("no reminders are set"));
}
