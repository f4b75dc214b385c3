/*
 * Replaces the reminders of earlier launches with a fresh set built from the config. The public
 * Initialize gathers the platform and texts and hands them to the overload, which stores them and
 * runs Schedule; that clears, registers the channel and passes each entry to SendNotification.
 * Exceptions end in a log line at either level.
 */
#include "services/notifications/PushNotificationService.h"

#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "platform/notifications/Notifications.h"

namespace tessera::services {

void PushNotificationService::DeclareFields(engine::FieldList<PushNotificationService>& fields) {
    fields.Add("_config", &PushNotificationService::_config);
}

void PushNotificationService::Initialize() {
    try {
        // Both arguments are evaluated here, outside the overload's own try, so this one catches
        // what fails before scheduling begins.
        Initialize(platform::Notifications::Platform(), ReminderTexts::Load());
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Reminders were not scheduled: ") + error.what());
    }
}

void PushNotificationService::Initialize(platform::INotificationPlatform& platform, ReminderTexts texts) {
    _defaultChannel = platform::NotificationChannel{DefaultChannelId, DefaultChannelId, DefaultChannelId,
                                                    platform::NotificationImportance::Default};
    // Platform and texts are stored before Schedule, because SendNotification throws without them.
    _platform = &platform;
    _texts = std::move(texts);
    try {
        Schedule();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Reminders were not scheduled: ") + error.what());
    }
}

void PushNotificationService::Schedule() {
    // Clearing comes before the config check, so a service without a config still withdraws the
    // old reminders.
    _platform->CancelAllNotifications();
    _platform->RegisterChannel(_defaultChannel);
    if (_config.Get() == nullptr) {
        engine::Log::Error("PushNotificationService on " + Object().Name +
                           ": no reminders are set; none is scheduled");
        return;
    }
    for (const PushNotificationConfig& reminder : _config->PushNotificationConfigs) {
        SendNotification(reminder);
    }
}

void PushNotificationService::SendNotification(const PushNotificationConfig& pushConfig) {
    if (_platform == nullptr || !_texts) {
        throw engine::MissingObjectError(
            "PushNotificationService::SendNotification(): called before Initialize");
    }
    platform::ScheduledNotification notification;
    notification.Title = _texts->Get(pushConfig.Title);
    notification.Text = _texts->Get(pushConfig.Text);
    notification.SmallIcon = pushConfig.IconSmall;
    notification.LargeIcon = pushConfig.IconBig;
    // With Minutes at 90 and a clock of 10:00 the reminder fires at 11:30; 0 gives the current
    // time.
    notification.FireTime = Clock() + std::chrono::minutes(pushConfig.Minutes);
    _platform->ScheduleNotification(notification, DefaultChannelId);
}

}  // namespace tessera::services
