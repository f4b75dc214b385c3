/*
 * Checks the wrapper that carries notification calls over to a thread of its own, so that the game
 * does not wait for slow tools. A recording platform is put inside it and writes down each call
 * and the thread it came on, in a log owned by the test. A gate, which the test opens when it
 * likes, holds up the withdrawal and with it everything queued behind. That makes the waiting
 * visible without relying on timing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "platform/notifications/BackgroundNotificationPlatform.h"

using namespace tessera;
using namespace tessera::platform;
using ::testing::ElementsAre;

namespace {

// Records what reaches it and where; its first withdrawal waits until the test opens the gate.
class RecordingPlatform final : public INotificationPlatform {
public:
    // Kept outside the platform because the wrapper owns and destroys that one, while a test may
    // read the log afterwards. Calls and Threads grow together, so equal indexes belong to the
    // same call.
    struct Log {
        std::mutex Mutex;
        std::vector<std::string> Calls;
        std::vector<std::thread::id> Threads;
    };

    RecordingPlatform(Log& log, std::shared_future<void> gate) : _log(log), _gate(std::move(gate)) {}

    void CancelAllNotifications() override {
        // Waiting on a shared future that is already set returns at once, so a withdrawal after
        // the gate has opened is not held up.
        _gate.wait();
        Record("cancel");
    }
    void RegisterChannel(const NotificationChannel& channel) override { Record("channel " + channel.Id); }
    void ScheduleNotification(const ScheduledNotification& notification, const std::string& channelId) override {
        // Throws before recording, so a failed reminder leaves no entry in the log.
        if (notification.Title == "broken") {
            throw engine::Error("the tool failed");
        }
        Record("schedule " + notification.Title + " on " + channelId);
    }

private:
    void Record(std::string call) {
        std::lock_guard lock(_log.Mutex);
        _log.Calls.push_back(std::move(call));
        _log.Threads.push_back(std::this_thread::get_id());
    }

    Log& _log;
    std::shared_future<void> _gate;
};

ScheduledNotification Reminder(std::string title) {
    ScheduledNotification reminder;
    reminder.Title = std::move(title);
    return reminder;
}

}  // namespace

// The game's launch returns while the tools still run; they run in the order the calls came, on
// a thread that is not the game's.
TEST(BackgroundNotificationPlatformTest, CallsReturnAtOnceAndRunInOrderBesideTheGame) {
    RecordingPlatform::Log log;
    std::promise<void> gate;
    BackgroundNotificationPlatform platform(std::make_unique<RecordingPlatform>(log, gate.get_future().share()));
    platform.CancelAllNotifications();
    platform.RegisterChannel({"DefaultChannel", "Reminders", "", NotificationImportance::Default});
    platform.ScheduleNotification(Reminder("Day 1"), "DefaultChannel");
    platform.ScheduleNotification(Reminder("Day 3"), "DefaultChannel");
    {
        // The worker may be running already, so the log is read under its lock. It has to be
        // empty: the withdrawal is stuck at the gate and the later calls are queued behind it.
        std::lock_guard lock(log.Mutex);
        EXPECT_TRUE(log.Calls.empty()) << "the launch did not wait for the withdrawal";
    }
    // The test must get here whatever the checks above say, because the platform finishes its
    // queue before it goes and would wait for the gate without end.
    gate.set_value();
    platform.WaitUntilDone();
    // Read without the lock, which is fine once WaitUntilDone has returned and no further call is
    // made.
    EXPECT_THAT(log.Calls, ElementsAre("cancel", "channel DefaultChannel", "schedule Day 1 on DefaultChannel",
                                       "schedule Day 3 on DefaultChannel"));
    for (const std::thread::id thread : log.Threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST(BackgroundNotificationPlatformTest, AnUnregisteredChannelIsRefusedAtTheCall) {
    RecordingPlatform::Log log;
    std::promise<void> gate;
    // Nothing needs holding back here, so the gate is open from the start.
    gate.set_value();
    BackgroundNotificationPlatform platform(std::make_unique<RecordingPlatform>(log, gate.get_future().share()));
    // The channel is checked on the caller's thread, where the error can still be caught. The
    // refused call must not be queued either, which the empty log shows after the wait.
    EXPECT_THROW(platform.ScheduleNotification(Reminder("Day 1"), "Elsewhere"), engine::KeyNotFoundError);
    platform.WaitUntilDone();
    EXPECT_TRUE(log.Calls.empty());
}

// A failing call is logged and the rest still run; calls still queued when the platform goes
// are carried out first (the game may quit straight after its launch).
TEST(BackgroundNotificationPlatformTest, AFailureIsLoggedAndQueuedCallsRunBeforeItGoes) {
    RecordingPlatform::Log log;
    std::promise<void> gate;
    engine::LogCapture captured;
    {
        BackgroundNotificationPlatform platform(
            std::make_unique<RecordingPlatform>(log, gate.get_future().share()));
        platform.CancelAllNotifications();
        platform.RegisterChannel({"DefaultChannel", "Reminders", "", NotificationImportance::Default});
        platform.ScheduleNotification(Reminder("broken"), "DefaultChannel");
        platform.ScheduleNotification(Reminder("Day 7"), "DefaultChannel");
        // Opened as the last step before the platform goes, so the calls are still waiting or have
        // just begun when its destructor starts.
        gate.set_value();
    }
    EXPECT_THAT(log.Calls, ElementsAre("cancel", "channel DefaultChannel", "schedule Day 7 on DefaultChannel"));
    // Comparing the whole list shows that the broken reminder gave one error and the others none.
    EXPECT_EQ(captured.Errors(), std::vector<std::string>{"Reminders: the tool failed"});
}
