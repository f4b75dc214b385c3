#pragma once
// Where notifications are posted, as the system lists it to the player.
#include <string>

namespace tessera::platform {

// The system's scale of how much a notification may interrupt.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

}  // namespace tessera::platform
