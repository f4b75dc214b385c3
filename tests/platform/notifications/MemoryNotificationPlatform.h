#pragma once
// A notification system kept in memory, for tests: it keeps what is scheduled the way the system
// would (withdrawing empties it), so that nothing a test starts reaches the desktop's timers.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Errors.h"
#include "platform/notifications/INotificationPlatform.h"

namespace tessera::tests {

class MemoryNotificationPlatform final : public platform::INotificationPlatform {
public:
    void CancelAllNotifications() override {
        ++Cancels;
        Scheduled.clear();
    }
    void RegisterChannel(const platform::NotificationChannel& channel) override {
        Channels.push_back(channel);
    }
    void ScheduleNotification(const platform::ScheduledNotification& notification,
                              const std::string& channelId) override {
        if (FailSchedules) {
            throw std::runtime_error("the notification service is gone");
        }
        bool known = false;
        for (const auto& channel : Channels) {
            known = known || channel.Id == channelId;
        }
        if (!known) {
            throw engine::KeyNotFoundError("no channel " + channelId);
        }
        Scheduled.push_back(notification);
    }

    int Cancels = 0;
    bool FailSchedules = false;
    std::vector<platform::NotificationChannel> Channels;
    std::vector<platform::ScheduledNotification> Scheduled;
};

}  // namespace tessera::tests
