#pragma once
// Reminders on a Linux desktop. Each one is a transient timer of the user's service manager that
// fires at the absolute fire time (a calendar time in UTC, so neither a suspend nor a change of
// time zone moves it) and runs busctl to post a freedesktop notification; the id the notification
// server answers is appended to a record file, so that the next launch can withdraw it. Every tool
// runs with an argument vector, never through a shell, so no text of a reminder is ever read as
// a command.
//
// Unit names are "<application identifier>-reminder-<fire time>-<n>"; cancelling lists the user's units by
// that prefix and stops exactly those. Transient units live in the user manager's memory: they are
// gone after a logout (unless the user lingers) and after a reboot, which drops the reminders
// scheduled by the last launch; the next launch schedules them again.
//
// Without a reachable user manager (no session bus, no systemd) the first call logs one warning
// and every later call does nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ChildProcess.h"
#include "platform/notifications/INotificationPlatform.h"
#include "platform/notifications/SystemdNotificationSettings.h"

namespace tessera::platform {

class SystemdNotificationPlatform final : public INotificationPlatform {
public:
    SystemdNotificationPlatform();  // from the build's settings
    explicit SystemdNotificationPlatform(SystemdNotificationSettings settings);

    void CancelAllNotifications() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const ScheduledNotification& notification, const std::string& channelId) override;

    // "<identifier>-reminder-"; every unit of the game begins so.
    std::string UnitPrefix() const;
    // The calendar time systemd reads: "2026-12-24 15:30:00 UTC".
    static std::string CalendarTime(std::chrono::system_clock::time_point time);
    bool Reachable() const { return !_unreachable; }

private:
    std::optional<engine::ChildProcessResult> RunTool(const std::vector<std::string>& arguments);
    std::vector<std::string> ListGameUnits();
    void CloseShownNotifications();
    std::vector<std::string> ScheduleArguments(const ScheduledNotification& notification,
                                               const NotificationChannel& channel, const std::string& unit) const;
    std::vector<std::string> NotifyArguments(const ScheduledNotification& notification,
                                             const NotificationChannel& channel) const;
    std::string NextUnitName(const ScheduledNotification& notification);

    SystemdNotificationSettings _settings;
    std::map<std::string, NotificationChannel> _channels;
    bool _unreachable = false;
    bool _disabledReported = false;
    int _scheduled = 0;
};

}  // namespace tessera::platform
