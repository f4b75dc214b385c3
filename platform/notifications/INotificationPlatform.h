#pragma once
// Local reminders that the system shows while the game is not running: a channel to post them on,
// scheduling one at a fire time, and withdrawing every one the game scheduled or showed before.
// A phone build puts the system's notification service behind this; the desktop build uses user
// timers. A platform that cannot reach its system says so in the log and the game goes on: none
// of these calls fails for that.
#include "platform/notifications/NotificationChannel.h"
#include "platform/notifications/ScheduledNotification.h"

namespace tessera::platform {

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    // Withdraws the game's notifications, both those still scheduled and those already shown.
    virtual void CancelAllNotifications() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules on a registered channel; another channel id is a KeyNotFoundError.
    virtual void ScheduleNotification(const ScheduledNotification& notification, const std::string& channelId) = 0;
};

}  // namespace tessera::platform
