#pragma once
// The reminders that call the player back. At every launch, as the very first step of start-up,
// Initialize withdraws everything the game scheduled or showed before, registers the one channel
// and schedules each configured reminder its minutes after now, so the reminders always count
// from the latest launch. It runs before the kernel and the text service exist, so it reads the
// saved language (or the system's) and the game's text table itself. A failure is logged and
// start-up goes on: reminders are never worth a game that does not start.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "platform/notifications/INotificationPlatform.h"
#include "platform/notifications/NotificationChannel.h"
#include "services/notifications/PushNotificationServiceConfig.h"
#include "services/notifications/ReminderTexts.h"

namespace tessera::services {

class PushNotificationService : public engine::Component {
public:
    static constexpr const char* DefaultChannelId = "DefaultChannel";

    static void DeclareFields(engine::FieldList<PushNotificationService>& fields);

    // On the installed notification platform (platform::Notifications), in the player's language.
    void Initialize();
    // On the given platform (which outlives the service) with the given texts.
    void Initialize(platform::INotificationPlatform& platform, ReminderTexts texts);

    // Schedules one reminder, its minutes from now, on the default channel (after Initialize).
    void SendNotification(const PushNotificationConfig& pushConfig);

    // What "now" is; the system clock unless a test pins it.
    std::function<std::chrono::system_clock::time_point()> Clock = [] {
        return std::chrono::system_clock::now();
    };

    const PushNotificationServiceConfig* Config() const { return _config.Get(); }
    const platform::NotificationChannel& DefaultChannel() const { return _defaultChannel; }

private:
    void Schedule();

    engine::ResourceHandle<PushNotificationServiceConfig> _config;
    platform::NotificationChannel _defaultChannel;
    platform::INotificationPlatform* _platform = nullptr;
    std::optional<ReminderTexts> _texts;
};

}  // namespace tessera::services
