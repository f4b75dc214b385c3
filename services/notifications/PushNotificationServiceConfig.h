#pragma once
// The reminders the game schedules at every launch (Config/Notifications/PushNotificationServiceConfig).
#include <vector>

#include "engine/scene/FieldList.h"
#include "services/notifications/PushNotificationConfig.h"

namespace tessera::services {

struct PushNotificationServiceConfig {
    std::vector<PushNotificationConfig> PushNotificationConfigs;

    static void DeclareFields(engine::FieldList<PushNotificationServiceConfig>& fields) {
        fields.Add("PushNotificationConfigs", &PushNotificationServiceConfig::PushNotificationConfigs);
    }
};

}  // namespace tessera::services
