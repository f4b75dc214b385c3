#pragma once
// One reminder: what it says, its icons (resource names) and when it appears.
#include <chrono>
#include <string>

namespace tessera::platform {

struct ScheduledNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    // An absolute moment, so that a suspend of the machine does not push it later.
    std::chrono::system_clock::time_point FireTime;
};

}  // namespace tessera::platform
