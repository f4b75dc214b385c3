#pragma once
// How the desktop schedules reminders.
#include <chrono>
#include <filesystem>
#include <string>

namespace tessera::platform {

struct SystemdNotificationSettings {
    // Unit names begin with this (made of the application identifier), so that cancelling finds
    // exactly the game's own timers.
    std::string ApplicationIdentifier;
    // The name the notification shows as its sender.
    std::string ApplicationName = "Tessera";
    // "RemindersEnabled": "false", "0", "off" or "no" turns reminders off (earlier ones are still
    // withdrawn).
    bool Enabled = true;
    // How late the system may show a reminder, to batch wake-ups ("ReminderAccuracySeconds").
    std::chrono::seconds Accuracy{60};
    // Where the shown reminders' ids are kept, so that the next launch can withdraw them.
    std::filesystem::path ShownRecordFile;
    // The longest one system tool may take before it is stopped.
    std::chrono::milliseconds ToolTimeout{5000};

    // From the build's settings. The record file lives in the user's runtime directory, which
    // ends with the session like the notification server whose ids it holds (so an id is never
    // taken for another program's notification of a later session); the data directory serves
    // where there is no runtime directory.
    static SystemdNotificationSettings FromSettings();
    // The application identifier with every character a unit name can't hold made "_".
    static std::string UnitNamePart(const std::string& applicationIdentifier);
};

}  // namespace tessera::platform
