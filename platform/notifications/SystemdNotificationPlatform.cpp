#include "platform/notifications/SystemdNotificationPlatform.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"

namespace tessera::platform {

namespace {

// The freedesktop notification service, as busctl addresses it. After "--" nothing is read as an
// option, so a text (or the time-out "-1") that begins with a dash stays an argument.
const std::vector<std::string> NotificationService = {
    "busctl", "--user", "--", "call", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
    "org.freedesktop.Notifications"};

// The freedesktop urgency of a channel's importance: 0 low, 1 normal, 2 critical.
std::string Urgency(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::None:
        case NotificationImportance::Min:
        case NotificationImportance::Low:
            return "0";
        case NotificationImportance::Default:
            return "1";
        case NotificationImportance::High:
            return "2";
    }
    return "1";
}

// A resource name ("Textures/Notifications/Reminder") as the file the notification server can
// read; a name that is no resource goes as it stands (an icon name of the desktop's theme).
std::string IconPath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (auto file = engine::Resources::Find(name, {".png", ".svg"})) {
        return std::filesystem::absolute(*file).string();
    }
    return name;
}

std::string FirstWord(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
}

}  // namespace

SystemdNotificationPlatform::SystemdNotificationPlatform()
    : SystemdNotificationPlatform(SystemdNotificationSettings::FromSettings()) {}

SystemdNotificationPlatform::SystemdNotificationPlatform(SystemdNotificationSettings settings)
    : _settings(std::move(settings)) {}

std::string SystemdNotificationPlatform::UnitPrefix() const {
    return SystemdNotificationSettings::UnitNamePart(_settings.ApplicationIdentifier) + "-reminder-";
}

std::string SystemdNotificationPlatform::CalendarTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(time));
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Runs one tool; nothing when the user manager can't be reached (warned about once).
std::optional<engine::ChildProcessResult> SystemdNotificationPlatform::RunTool(
    const std::vector<std::string>& arguments) {
    if (_unreachable) {
        return std::nullopt;
    }
    engine::ChildProcessResult result = engine::ChildProcess::Run(arguments, _settings.ToolTimeout);
    if (!result.Started || result.TimedOut) {
        _unreachable = true;
        engine::Log::Warning("Reminders are off for this run: " + arguments[0] +
                             (result.TimedOut ? std::string(" did not answer") : " can't be run: " + result.Error));
        return std::nullopt;
    }
    return result;
}

std::vector<std::string> SystemdNotificationPlatform::ListGameUnits() {
    const std::string prefix = UnitPrefix();
    const auto listed = RunTool({"systemctl", "--user", "list-units", "--all", "--plain", "--no-legend", "--no-pager",
                                 prefix + "*"});
    if (!listed) {
        return {};
    }
    if (!listed->Succeeded()) {
        // The usual reason: no user manager or session bus in this session.
        _unreachable = true;
        engine::Log::Warning("Reminders are off for this run: the user's service manager can't be reached: " +
                             listed->Error);
        return {};
    }
    std::vector<std::string> units;
    std::istringstream lines(listed->Output);
    for (std::string line; std::getline(lines, line);) {
        std::string unit = FirstWord(line);
        // The listing matches a pattern; the prefix is checked again so nothing else is stopped.
        if (unit.rfind(prefix, 0) == 0) {
            units.push_back(std::move(unit));
        }
    }
    return units;
}

void SystemdNotificationPlatform::CancelAllNotifications() {
    std::vector<std::string> units = ListGameUnits();
    if (!units.empty()) {
        std::vector<std::string> stop = {"systemctl", "--user", "stop"};
        stop.insert(stop.end(), units.begin(), units.end());
        if (auto stopped = RunTool(stop); stopped && !stopped->Succeeded()) {
            engine::Log::Error("The game's earlier reminders were not all withdrawn: " + stopped->Error);
        }
    }
    if (!_unreachable) {
        CloseShownNotifications();
    }
}

// Withdraws the notifications the record file names, then forgets them.
void SystemdNotificationPlatform::CloseShownNotifications() {
    std::ifstream record(_settings.ShownRecordFile);
    if (!record) {
        return;
    }
    // busctl answers a Notify call with "u <id>".
    for (std::string line; std::getline(record, line);) {
        std::istringstream words(line);
        std::string type;
        unsigned long id = 0;
        if (!(words >> type >> id) || type != "u" || id == 0) {
            continue;
        }
        std::vector<std::string> close = NotificationService;
        close.insert(close.end(), {"CloseNotification", "u", std::to_string(id)});
        // A notification the player already dismissed is no error worth telling.
        RunTool(close);
    }
    record.close();
    std::error_code ignored;
    std::filesystem::remove(_settings.ShownRecordFile, ignored);
}

void SystemdNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    // The desktop has no channels of its own: a channel's importance becomes each notification's
    // urgency.
    _channels[channel.Id] = channel;
}

// The fire time in the name keeps it apart from the units of an earlier launch, which the service
// manager may still be unloading.
std::string SystemdNotificationPlatform::NextUnitName(const ScheduledNotification& notification) {
    const auto fireSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(notification.FireTime.time_since_epoch()).count();
    return UnitPrefix() + std::to_string(fireSeconds) + "-" + std::to_string(++_scheduled);
}

void SystemdNotificationPlatform::ScheduleNotification(const ScheduledNotification& notification,
                                                       const std::string& channelId) {
    const auto channel = _channels.find(channelId);
    if (channel == _channels.end()) {
        throw engine::KeyNotFoundError("SystemdNotificationPlatform::ScheduleNotification(): no channel \"" +
                                       channelId + "\" was registered");
    }
    if (!_settings.Enabled) {
        if (!_disabledReported) {
            _disabledReported = true;
            engine::Log::Info("Reminders are turned off (RemindersEnabled); none is scheduled");
        }
        return;
    }
    const std::string unit = NextUnitName(notification);
    const auto scheduled = RunTool(ScheduleArguments(notification, channel->second, unit));
    if (scheduled && !scheduled->Succeeded()) {
        engine::Log::Error("The reminder " + unit + " was not scheduled: " + scheduled->Error);
    }
}

std::vector<std::string> SystemdNotificationPlatform::ScheduleArguments(const ScheduledNotification& notification,
                                                                        const NotificationChannel& channel,
                                                                        const std::string& unit) const {
    std::vector<std::string> arguments = {"systemd-run", "--user", "--unit=" + unit, "--collect", "--quiet",
                                          "--description=" + _settings.ApplicationName + " reminder"};
    // A time that has passed already would never fire as a calendar time: show it at once.
    if (notification.FireTime <= std::chrono::system_clock::now() + std::chrono::seconds(1)) {
        arguments.push_back("--on-active=1s");
    } else {
        arguments.push_back("--on-calendar=" + CalendarTime(notification.FireTime));
    }
    arguments.push_back("--timer-property=AccuracySec=" + std::to_string(_settings.Accuracy.count()) + "s");
    arguments.push_back("--property=StandardOutput=append:" + _settings.ShownRecordFile.string());
    arguments.push_back("--");
    const auto notify = NotifyArguments(notification, channel);
    arguments.insert(arguments.end(), notify.begin(), notify.end());
    return arguments;
}

// org.freedesktop.Notifications.Notify(app_name, replaces_id, app_icon, summary, body, actions,
// hints, expire_timeout).
std::vector<std::string> SystemdNotificationPlatform::NotifyArguments(const ScheduledNotification& notification,
                                                                      const NotificationChannel& channel) const {
    std::vector<std::string> arguments = NotificationService;
    arguments.insert(arguments.end(), {"Notify", "susssasa{sv}i", _settings.ApplicationName, "0",
                                       IconPath(notification.SmallIcon), notification.Title, notification.Text, "0"});
    std::vector<std::string> hints = {"urgency", "y", Urgency(channel.Importance), "desktop-entry", "s",
                                      _settings.ApplicationIdentifier};
    if (const std::string image = IconPath(notification.LargeIcon); !image.empty()) {
        hints.insert(hints.end(), {"image-path", "s", image});
    }
    arguments.push_back(std::to_string(hints.size() / 3));
    arguments.insert(arguments.end(), hints.begin(), hints.end());
    arguments.push_back("-1");
    return arguments;
}

}  // namespace tessera::platform
