#pragma once
// One reminder as authored: its icons (resource names), its title and text as keys of the
// game's text table, and its delay from the launch.
#include <string>

#include "engine/scene/FieldList.h"

namespace tessera::services {

struct PushNotificationConfig {
    std::string IconSmall;
    std::string IconBig;
    std::string Text;
    std::string Title;
    int Minutes = 0;

    static void DeclareFields(engine::FieldList<PushNotificationConfig>& fields) {
        fields.Add("IconSmall", &PushNotificationConfig::IconSmall)
            .Add("IconBig", &PushNotificationConfig::IconBig)
            .Add("Text", &PushNotificationConfig::Text)
            .Add("Title", &PushNotificationConfig::Title)
            .Add("Minutes", &PushNotificationConfig::Minutes);
    }
};

}  // namespace tessera::services
