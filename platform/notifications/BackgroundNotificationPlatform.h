#pragma once
// Hands another notification platform's calls to a thread of its own, in the order they were made,
// and returns at once. The desktop's reminders run the service manager's tools, a process each,
// which would hold up the game's start by a few to tens of milliseconds; nothing waits for what
// they answer (the platform logs its own failures). An unregistered channel is still refused at
// the call, as the interface says. Calls still queued when it goes are carried out first.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/notifications/INotificationPlatform.h"

namespace tessera::platform {

class BackgroundNotificationPlatform final : public INotificationPlatform {
public:
    explicit BackgroundNotificationPlatform(std::unique_ptr<INotificationPlatform> platform);
    ~BackgroundNotificationPlatform() override;
    BackgroundNotificationPlatform(const BackgroundNotificationPlatform&) = delete;
    BackgroundNotificationPlatform& operator=(const BackgroundNotificationPlatform&) = delete;

    void CancelAllNotifications() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const ScheduledNotification& notification, const std::string& channelId) override;

    // Returns once every call made so far has been carried out.
    void WaitUntilDone();

private:
    void Post(std::function<void()> call);
    void Run();

    std::unique_ptr<INotificationPlatform> _platform;
    std::set<std::string> _channels;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _calls;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace tessera::platform
