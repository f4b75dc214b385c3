// The desktop reminders against stand-ins for systemd-run, systemctl and busctl placed first on
// PATH: small scripts that record every argument vector they get and keep a list of the user's
// units the way the service manager would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "platform/notifications/SystemdNotificationPlatform.h"
#include "tests/support/ScratchDataDirectory.h"

using namespace tessera;
using namespace tessera::platform;
namespace fs = std::filesystem;

namespace {

using Call = std::vector<std::string>;

// Each call is one line: the program's name and its arguments, separated by the unit separator.
constexpr const char* Recorder = R"SH(record() {
  { printf '%s' "$(basename "$0")"; for a in "$@"; do printf '\037%s' "$a"; done; printf '\n'; } >> "$TESSERA_STANDIN/calls"
}
record "$@"
)SH";

// For each --unit option it lists a timer and a service of that name, as a transient timer would
// have. It stops at "--", so nothing in the command to be run later is mistaken for an option.
constexpr const char* SystemdRun = R"SH(
for a in "$@"; do
  case "$a" in
    --unit=*) u="${a#--unit=}"
              printf '%s.timer loaded active waiting reminder\n%s.service loaded inactive dead reminder\n' "$u" "$u" >> "$TESSERA_STANDIN/units";;
    --) break;;
  esac
done
)SH";

// The first argument is --user, so the verb is the second. For list-units the empty loop leaves
// the last argument in "pattern", which is then matched as a shell pattern against each unit. For
// stop the list is rewritten without the named units and moved into place. With the no-manager
// variable set it fails with a message on stderr, but by then the call has been recorded.
constexpr const char* Systemctl = R"SH(
if [ -n "$TESSERA_STANDIN_NO_MANAGER" ]; then echo "Failed to connect to bus: No medium found" >&2; exit 1; fi
touch "$TESSERA_STANDIN/units"
case "$2" in
  list-units)
    for pattern; do :; done
    while read -r unit rest; do
      case "$unit" in $pattern) printf '%s %s\n' "$unit" "$rest";; esac
    done < "$TESSERA_STANDIN/units";;
  stop)
    shift 2
    : > "$TESSERA_STANDIN/units.new"
    while read -r unit rest; do
      keep=1
      for stopped; do [ "$unit" = "$stopped" ] && keep=0; done
      [ $keep = 1 ] && printf '%s %s\n' "$unit" "$rest" >> "$TESSERA_STANDIN/units.new"
    done < "$TESSERA_STANDIN/units"
    mv "$TESSERA_STANDIN/units.new" "$TESSERA_STANDIN/units";;
esac
)SH";

// Withdrawing a notification only needs to be recorded.
constexpr const char* Busctl = "";

const std::string App = "org.tessera.test";

class SystemdNotificationPlatformTest : public testing::Test {
protected:
    SystemdNotificationPlatformTest() {
        // The process id and the test's name keep tests running side by side out of each other's
        // directory. What an earlier run may have left there is cleared first.
        _dir = fs::temp_directory_path() / ("tessera-standin-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "bin");
        WriteTool("systemd-run", SystemdRun);
        WriteTool("systemctl", Systemctl);
        WriteTool("busctl", Busctl);
        _path = std::getenv("PATH");
        ::setenv("PATH", ((_dir / "bin").string() + ":" + _path).c_str(), 1);
        ::setenv("TESSERA_STANDIN", _dir.c_str(), 1);
        ::unsetenv("TESSERA_STANDIN_NO_MANAGER");
    }
    ~SystemdNotificationPlatformTest() override {
        ::setenv("PATH", _path.c_str(), 1);
        ::unsetenv("TESSERA_STANDIN");
        ::unsetenv("TESSERA_STANDIN_NO_MANAGER");
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    // Filled in by hand and not read from the environment, so the expected arguments below are
    // fixed. The record of shown notifications lies in the test's directory too.
    SystemdNotificationSettings Settings() const {
        SystemdNotificationSettings settings;
        settings.ApplicationIdentifier = App;
        settings.ApplicationName = "Tessera";
        settings.Accuracy = std::chrono::seconds(60);
        settings.ShownRecordFile = _dir / "shown";
        return settings;
    }

    // What the game does at a launch: withdraw, register, schedule each reminder.
    void Launch(SystemdNotificationPlatform& platform, const std::vector<ScheduledNotification>& reminders) {
        platform.CancelAllNotifications();
        platform.RegisterChannel(Channel);
        for (const auto& reminder : reminders) {
            platform.ScheduleNotification(reminder, Channel.Id);
        }
    }

    // Reads the recorded calls back, all of them or those of one program. Each line is split at
    // the byte with octal value 037 that the recorder puts before every argument. An empty
    // argument in the middle is kept, but one at the very end would be lost, and a line break
    // inside an argument would split the call in two. No record file means no calls.
    std::vector<Call> Calls(const std::string& program = {}) const {
        std::vector<Call> calls;
        std::ifstream file(_dir / "calls");
        for (std::string line; std::getline(file, line);) {
            Call call;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\037');) {
                call.push_back(field);
            }
            if (program.empty() || call.at(0) == program) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    std::vector<std::string> Units() const {
        std::vector<std::string> units;
        std::ifstream file(_dir / "units");
        // The first word of a line is the unit; the rest is read just to move on to the next line.
        for (std::string unit, rest; file >> unit && std::getline(file, rest);) {
            units.push_back(unit);
        }
        return units;
    }

    void SeedUnits(const std::vector<std::string>& units) const {
        std::ofstream file(_dir / "units");
        for (const auto& unit : units) {
            file << unit << " loaded active waiting seeded\n";
        }
    }

    void WriteFile(const std::string& name, const std::string& text) const { std::ofstream(_dir / name) << text; }
    const fs::path& Dir() const { return _dir; }

    const NotificationChannel Channel{"DefaultChannel", "DefaultChannel", "DefaultChannel",
                                      NotificationImportance::Default};

private:
    void WriteTool(const std::string& name, const std::string& body) const {
        const fs::path file = _dir / "bin" / name;
        // The recorder comes before the tool's own part, so a call is on record even when the tool
        // then exits with an error. The stream is a temporary and is closed at the end of the
        // statement, before anything tries to run the file.
        std::ofstream(file) << "#!/bin/sh\n" << Recorder << body;
        fs::permissions(file, fs::perms::owner_all);
    }

    fs::path _dir;
    std::string _path;
};

// 2030-01-02 03:04:05 UTC.
std::chrono::system_clock::time_point FixedFireTime() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1893553445));
}

ScheduledNotification Reminder(std::string title, std::chrono::system_clock::time_point fire) {
    return ScheduledNotification{std::move(title), "Your puzzle is waiting", "NoSuchIconSmall", "NoSuchIconBig", fire};
}

}  // namespace

TEST_F(SystemdNotificationPlatformTest, SchedulesATimerAtTheFireTimeWithAnArgumentVector) {
    SystemdNotificationPlatform platform(Settings());
    platform.RegisterChannel(Channel);
    // Shell syntax in the texts must arrive as text.
    ScheduledNotification reminder{"It's $HOME; `touch pwned`", "-a \"b\" | c", "icon-small", "icon-big",
                                   FixedFireTime()};
    platform.ScheduleNotification(reminder, "DefaultChannel");

    // The name holds the application identifier, which the withdrawal searches by, and the fire
    // time in seconds.
    const std::string unit = "org.tessera.test-reminder-1893553445-1";
    // The first "--" ends the options of systemd-run and the second those of busctl, so a text
    // starting with "-a" is not read as an option. The signature "susssasa{sv}i" then gives the
    // types of what follows: name, id to replace (0 for none), icon, title, text, actions, hints
    // and timeout. busctl wants a count before an array, hence 0 actions and 3 hints, and each
    // hint is a key, a type and a value.
    const Call expected = {"systemd-run",
                           "--user",
                           "--unit=" + unit,
                           "--collect",
                           "--quiet",
                           "--description=Tessera reminder",
                           "--on-calendar=2030-01-02 03:04:05 UTC",
                           "--timer-property=AccuracySec=60s",
                           "--property=StandardOutput=append:" + (Dir() / "shown").string(),
                           "--",
                           "busctl",
                           "--user",
                           "--",
                           "call",
                           "org.freedesktop.Notifications",
                           "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications",
                           "Notify",
                           "susssasa{sv}i",
                           "Tessera",
                           "0",
                           "icon-small",
                           "It's $HOME; `touch pwned`",
                           "-a \"b\" | c",
                           "0",
                           "3",
                           "urgency",
                           "y",
                           "1",
                           "desktop-entry",
                           "s",
                           "org.tessera.test",
                           "image-path",
                           "s",
                           "icon-big",
                           "-1"};
    // Calls() is unfiltered here, so this also shows that scheduling starts no other tool; the
    // busctl command is just handed over for later.
    ASSERT_EQ(Calls(), std::vector<Call>{expected});
    // A shell reading the title would have run the backticks and left this file behind.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_EQ(Units(), (std::vector<std::string>{unit + ".timer", unit + ".service"}));
}

TEST_F(SystemdNotificationPlatformTest, CancelAllStopsOnlyTheGamesOwnUnits) {
    // The last three are near misses: another application, an identifier that merely starts the
    // same way with a dot after it, and one that goes on with more letters. A match on
    // "org.tessera.test" alone would take the last two with it.
    SeedUnits({"org.tessera.test-reminder-1800000000-1.timer", "org.tessera.test-reminder-1800000000-1.service",
               "org.tessera.test-reminder-1800000060-2.timer", "org.other.game-reminder-1.timer",
               "org.tessera.test.helper.service", "org.tessera.testing-reminder-1.timer"});
    SystemdNotificationPlatform platform(Settings());
    platform.CancelAllNotifications();

    const auto stops = Calls("systemctl");
    // Withdrawing takes two steps, a listing by pattern and then a stop that names each unit
    // found.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].back(), "org.tessera.test-reminder-*");
    EXPECT_EQ(stops[1], (Call{"systemctl", "--user", "stop", "org.tessera.test-reminder-1800000000-1.timer",
                              "org.tessera.test-reminder-1800000000-1.service",
                              "org.tessera.test-reminder-1800000060-2.timer"}));
    EXPECT_EQ(Units(), (std::vector<std::string>{"org.other.game-reminder-1.timer", "org.tessera.test.helper.service",
                                                 "org.tessera.testing-reminder-1.timer"}));
}

TEST_F(SystemdNotificationPlatformTest, TwoLaunchesLeaveOneTimerPerReminderFromTheSecond) {
    const auto now = std::chrono::system_clock::now();
    const std::vector<ScheduledNotification> first = {Reminder("Day 1", now + std::chrono::minutes(1440)),
                                                      Reminder("Day 3", now + std::chrono::minutes(4320))};
    // Two platform objects stand for two runs of the game. They share nothing in memory, so the
    // second has to find the first one's timers by asking systemctl.
    SystemdNotificationPlatform firstLaunch(Settings());
    Launch(firstLaunch, first);

    // The shift of five minutes gives the second launch other fire times and so other unit names.
    // Timers left over from the first would therefore stay in the list beside the new ones.
    const auto later = now + std::chrono::minutes(5);
    SystemdNotificationPlatform secondLaunch(Settings());
    Launch(secondLaunch, {Reminder("Day 1", later + std::chrono::minutes(1440)),
                          Reminder("Day 3", later + std::chrono::minutes(4320))});

    std::vector<std::string> timers;
    for (const auto& unit : Units()) {
        if (unit.ends_with(".timer")) {
            timers.push_back(unit);
        }
    }
    ASSERT_EQ(timers.size(), 2u);
    const auto runs = Calls("systemd-run");
    // Four timers were started and two remain, so runs 2 and 3 are those of the second launch.
    ASSERT_EQ(runs.size(), 4u);
    // Argument 6 is the time and argument 2 the unit, as in the full vector checked in the first
    // test. Adding an option before them moves both indexes.
    EXPECT_EQ(runs[2][6], "--on-calendar=" + SystemdNotificationPlatform::CalendarTime(later + std::chrono::minutes(1440)));
    EXPECT_EQ(runs[3][6], "--on-calendar=" + SystemdNotificationPlatform::CalendarTime(later + std::chrono::minutes(4320)));
    EXPECT_EQ(timers[0], runs[2][2].substr(std::string("--unit=").size()) + ".timer");
    EXPECT_EQ(timers[1], runs[3][2].substr(std::string("--unit=").size()) + ".timer");
}

TEST_F(SystemdNotificationPlatformTest, CancelAllWithdrawsTheShownNotificationsOnRecord) {
    // Each line is what busctl prints for a shown notification: the type "u" and the id. The
    // timer's service appends its output to this file. The last line must be passed over without
    // stopping the rest.
    WriteFile("shown", "u 7\nu 12\nnot an answer\n");
    SystemdNotificationPlatform platform(Settings());
    platform.CancelAllNotifications();

    const auto closes = Calls("busctl");
    // Two usable lines give two calls, in the order of the file.
    ASSERT_EQ(closes.size(), 2u);
    const Call close7 = {"busctl", "--user", "--", "call", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "CloseNotification", "u", "7"};
    EXPECT_EQ(closes[0], close7);
    EXPECT_EQ(closes[1].back(), "12");
    EXPECT_FALSE(fs::exists(Dir() / "shown")) << "withdrawn notifications are forgotten";
}

TEST_F(SystemdNotificationPlatformTest, ATimeAlreadyPastFiresAtOnce) {
    SystemdNotificationPlatform platform(Settings());
    platform.RegisterChannel(Channel);
    // By the time the platform looks at the clock this moment is no longer ahead. A calendar time
    // in the past would not fire, so a short delay takes its place.
    platform.ScheduleNotification(Reminder("Now", std::chrono::system_clock::now()), Channel.Id);
    const auto runs = Calls("systemd-run");
    ASSERT_EQ(runs.size(), 1u);
    // The delay stands at the same index as the calendar time of a future reminder.
    EXPECT_EQ(runs[0][6], "--on-active=1s");
}

TEST_F(SystemdNotificationPlatformTest, TurnedOffRemindersScheduleNothingButStillWithdraw) {
    // A reminder from a launch when they were still turned on. Turning them off must remove it as
    // well as prevent new ones.
    SeedUnits({"org.tessera.test-reminder-1800000000-1.timer"});
    SystemdNotificationSettings settings = Settings();
    settings.Enabled = false;
    SystemdNotificationPlatform platform(settings);
    Launch(platform, {Reminder("Day 1", FixedFireTime()), Reminder("Day 3", FixedFireTime())});
    EXPECT_TRUE(Calls("systemd-run").empty());
    EXPECT_TRUE(Units().empty());
}

TEST_F(SystemdNotificationPlatformTest, AnUnregisteredChannelIsAnError) {
    SystemdNotificationPlatform platform(Settings());
    // A channel that was not registered is a mistake in the calling code and is thrown, whereas
    // missing tools, below, are just logged.
    EXPECT_THROW(platform.ScheduleNotification(Reminder("Day 1", FixedFireTime()), "Elsewhere"),
                 engine::KeyNotFoundError);
}

TEST_F(SystemdNotificationPlatformTest, WithoutAUserManagerOneWarningAndTheGameGoesOn) {
    ::setenv("TESSERA_STANDIN_NO_MANAGER", "1", 1);
    SystemdNotificationPlatform platform(Settings());
    engine::LogCapture log;
    // The withdrawal comes first and meets the failure; the two reminders after it must then be
    // dropped without an exception.
    Launch(platform, {Reminder("Day 1", FixedFireTime()), Reminder("Day 3", FixedFireTime())});
    // A second withdrawal, to show that the platform remembers the failure: the count below stays
    // at one call.
    platform.CancelAllNotifications();

    EXPECT_FALSE(platform.Reachable());
    EXPECT_EQ(Calls("systemctl").size(), 1u) << "nothing is tried again";
    EXPECT_TRUE(Calls("systemd-run").empty());
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        // The comparison adds 1 for a warning and 0 for any other line.
        warnings += line.Level == engine::LogLevel::Warning;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    // What the tool wrote to stderr has to reach the log, so that the cause can be read there.
    EXPECT_TRUE(log.Contains("No medium found"));
}

TEST_F(SystemdNotificationPlatformTest, WithoutTheToolsOneWarningAndTheGameGoesOn) {
    ::setenv("PATH", (Dir() / "empty").c_str(), 1);
    // PATH now names a directory that was not created, so none of the tools can be found. The
    // fixture's destructor puts the saved value back.
    SystemdNotificationPlatform platform(Settings());
    engine::LogCapture log;
    Launch(platform, {Reminder("Day 1", FixedFireTime())});
    EXPECT_FALSE(platform.Reachable());
    // One line in all, whatever its level, and it has to name the tool that could not be run.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("systemctl"));
}

// The slash, the space, the star and both brackets each become an underscore. The star and the
// brackets matter most, since the name also goes into the pattern used for withdrawing, where they
// would match other units. An empty identifier gets a fallback, or the unit names would begin with
// a dash and look like options.
TEST(SystemdNotificationSettingsTest, UnitNamesHoldOnlyWhatAUnitNameMay) {
    EXPECT_EQ(SystemdNotificationSettings::UnitNamePart("org.tessera.jigsaw"), "org.tessera.jigsaw");
    EXPECT_EQ(SystemdNotificationSettings::UnitNamePart("org/te ssera*[x]"), "org_te_ssera__x_");
    EXPECT_EQ(SystemdNotificationSettings::UnitNamePart(""), "tessera");
}

TEST(SystemdNotificationSettingsTest, ReadTheBuildsSettings) {
    // A data directory for this test alone, which the second half expects as the fallback place
    // for the record.
    tessera::tests::ScratchDataDirectory data;
    const fs::path runtime = data.Path() / "runtime";
    fs::create_directories(runtime);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // below.
    const std::string savedRuntime = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TESSERA_APPLICATIONIDENTIFIER", "org.example.puzzles", 1);
    ::setenv("TESSERA_REMINDERSENABLED", "Off", 1);
    ::setenv("TESSERA_REMINDERACCURACYSECONDS", "120", 1);

    // The first read has a good value for each setting, and "Off" is understood with its capital
    // letter.
    SystemdNotificationSettings settings = SystemdNotificationSettings::FromSettings();
    EXPECT_EQ(settings.ApplicationIdentifier, "org.example.puzzles");
    EXPECT_FALSE(settings.Enabled);
    EXPECT_EQ(settings.Accuracy, std::chrono::seconds(120));
    EXPECT_EQ(settings.ShownRecordFile, runtime / "org.example.puzzles-shown-reminders.txt")
        << "the ids of shown notifications end with the session";

    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TESSERA_REMINDERSENABLED", "true", 1);
    ::setenv("TESSERA_REMINDERACCURACYSECONDS", "soon", 1);
    // Set up after the first read, so the single error counted belongs to "soon", which is not a
    // number of seconds.
    engine::LogCapture log;
    settings = SystemdNotificationSettings::FromSettings();
    EXPECT_TRUE(settings.Enabled);
    EXPECT_EQ(settings.Accuracy, std::chrono::seconds(60)) << "a bad value keeps the default";
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(settings.ShownRecordFile.parent_path(), data.Path()) << "no runtime directory: the data directory";

    // Removed by name, so that later tests do not read these values.
    for (const char* name : {"TESSERA_APPLICATIONIDENTIFIER", "TESSERA_REMINDERSENABLED", "TESSERA_REMINDERACCURACYSECONDS"}) {
        ::unsetenv(name);
    }
    // A variable that was unset or empty before is left unset.
    if (!savedRuntime.empty()) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }
}
