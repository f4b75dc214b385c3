#pragma once
// Records what start-up really does, in one list: the analytics events ("Analytics AppLoaded"),
// the kernel's creation ("AppKernel.Create"), each registration, initialization and filling made
// on the kernel's container from outside it ("BindSingle<PuzzleBalance>",
// ".Bind<ILocalizationDataProvider>", "Initialize<PuzzleBalance>", "ResolveAll<PuzzleApp>"), and
// the loading screen going away ("LoadingScreen hidden"). Left out: the calls a call makes inside
// (the lookups that fill a new service), and single lookups (Resolve<T>), which change nothing and
// which views made from templates do once per text. The reminders go to a notification system in
// memory, which notes its calls ("Reminders withdrawn", "Channel DefaultChannel", "Reminder
// scheduled"), so tests never touch the desktop's timers. Make it before the host, so that it outlives everything it
// watches, and tell it the host before the host boots.
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "core/di/AppKernel.h"
#include "core/di/IDiObserver.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/notifications/Notifications.h"

namespace tessera::tests {

class StartUpRecorder final : public core::IDiObserver {
public:
    StartUpRecorder() {
        platform::Analytics::SetService(std::make_unique<RecordingAnalytics>(_steps));
        platform::Notifications::SetPlatform(std::make_unique<RecordingNotifications>(_steps));
        core::AppKernel::SetObserver(this);
    }
    ~StartUpRecorder() override {
        core::AppKernel::SetObserver(nullptr);
        platform::Notifications::SetPlatform(nullptr);
        platform::Analytics::SetService(nullptr);
    }
    StartUpRecorder(const StartUpRecorder&) = delete;
    StartUpRecorder& operator=(const StartUpRecorder&) = delete;

    void Watch(app::GameHost& host) { _host = &host; }
    const std::vector<std::string>& Steps() const { return _steps; }

    void KernelCreated() override {
        _steps.push_back("AppKernel.Create");
        // The kernel is made at the start of start-up, while the loading screen is still up.
        app::PuzzleApp* application = _host != nullptr ? _host->Application() : nullptr;
        if (application != nullptr && application->LoadingScreen != nullptr) {
            application->LoadingScreen->AddComponent<HideWatcher>(_steps, "LoadingScreen hidden");
        }
    }
    void CallStarted(const core::DiCall& call) override {
        if (call.Depth == 0 && call.Kind != core::DiCallKind::Resolve) {
            _steps.push_back(call.Describe());
        }
    }

private:
    // Passes events on to the game's own local sink, so that the events file is still written.
    class RecordingAnalytics final : public platform::IAnalyticsService {
    public:
        explicit RecordingAnalytics(std::vector<std::string>& steps) : _steps(steps) {}
        using IAnalyticsService::LogEvent;
        void LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) override {
            _steps.push_back("Analytics " + std::string(name));
            _local.LogEvent(name, parameters);
        }

    private:
        std::vector<std::string>& _steps;
        platform::LocalAnalyticsService _local;
    };

    class RecordingNotifications final : public platform::INotificationPlatform {
    public:
        explicit RecordingNotifications(std::vector<std::string>& steps) : _steps(steps) {}
        void CancelAllNotifications() override { _steps.push_back("Reminders withdrawn"); }
        void RegisterChannel(const platform::NotificationChannel& channel) override {
            _steps.push_back("Channel " + channel.Id);
        }
        void ScheduleNotification(const platform::ScheduledNotification&, const std::string&) override {
            _steps.push_back("Reminder scheduled");
        }

    private:
        std::vector<std::string>& _steps;
    };

    // Notes when its object stops being active.
    class HideWatcher final : public engine::Component {
    public:
        HideWatcher(std::vector<std::string>& steps, std::string step) : _steps(steps), _step(std::move(step)) {}
        void Deactivated() override { _steps.push_back(_step); }

    private:
        std::vector<std::string>& _steps;
        std::string _step;
    };

    app::GameHost* _host = nullptr;
    std::vector<std::string> _steps;
};

}  // namespace tessera::tests
