/*
 * Runs another platform's calls one at a time on its own thread. The public methods copy their
 * arguments into closures and queue them with Post, and Run takes them off in order. One mutex
 * guards the queue and the busy and stopping flags; one condition variable announces new calls,
 * finished calls and stopping.
 */
#include "platform/notifications/BackgroundNotificationPlatform.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::platform {

// The thread is the last member declared, so the queue, mutex and flags exist before Run uses
// them.
BackgroundNotificationPlatform::BackgroundNotificationPlatform(std::unique_ptr<INotificationPlatform> platform)
    : _platform(std::move(platform)), _thread([this] { Run(); }) {}

BackgroundNotificationPlatform::~BackgroundNotificationPlatform() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    // Run returns only once the queue is empty, so joining here carries out the remaining calls
    // while the wrapped platform still exists.
    _thread.join();
}

void BackgroundNotificationPlatform::CancelAllNotifications() {
    Post([this] { _platform->CancelAllNotifications(); });
}

void BackgroundNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    // The channel set is used on the calling side only and outside the mutex, so calls that
    // register and schedule must not overlap.
    _channels.insert(channel.Id);
    Post([this, channel] { _platform->RegisterChannel(channel); });
}

void BackgroundNotificationPlatform::ScheduleNotification(const ScheduledNotification& notification,
                                                          const std::string& channelId) {
    if (_channels.count(channelId) == 0) {
        throw engine::KeyNotFoundError("BackgroundNotificationPlatform::ScheduleNotification(): no channel \"" +
                                       channelId + "\" was registered");
    }
    Post([this, notification, channelId] { _platform->ScheduleNotification(notification, channelId); });
}

void BackgroundNotificationPlatform::WaitUntilDone() {
    std::unique_lock lock(_mutex);
    // Both conditions are needed: a call being carried out has already left the queue.
    _changed.wait(lock, [this] { return _calls.empty() && !_busy; });
}

void BackgroundNotificationPlatform::Post(std::function<void()> call) {
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    // Wakes everyone because WaitUntilDone shares this condition variable; a single wake-up could
    // go to such a waiter and leave the thread asleep.
    _changed.notify_all();
}

void BackgroundNotificationPlatform::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return !_calls.empty() || _stopping; });
        if (_calls.empty()) {
            return;  // stopping, with every call carried out
        }
        std::function<void()> call = std::move(_calls.front());
        _calls.pop_front();
        _busy = true;
        // Unlocked while the call runs, so that Post never waits for a slow one.
        lock.unlock();
        try {
            call();
        } catch (const std::exception& error) {
            // Said where the game would have heard it; reminders never stop the game.
            engine::Log::Error(std::string("Reminders: ") + error.what());
        }
        lock.lock();
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace tessera::platform
