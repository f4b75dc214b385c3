#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"
#include "tests/support/ScratchDirectory.h"

using tessera::engine::LogCapture;
using tessera::engine::PreferenceStore;
using tessera::tests::ScratchDirectory;

namespace {

constexpr int SetCount = 200;

std::string StringKey(int i) {
    return "text-" + std::to_string(i);
}
std::string IntKey(int i) {
    return "number-" + std::to_string(i);
}
std::string StringValue(int i) {
    return "value " + std::to_string(i) + " \"quoted\" ünïcode";
}
int IntValue(int i) {
    return i * 7919 - 100000;
}

// The child: every set, then one byte to say they all returned, then it waits to be killed. It never
// returns into the test runner, and it never exits normally.
[[noreturn]] void RunChild(const std::filesystem::path& file, int signalFd) {
    char report = 'E';
    // Kept open while the child is killed: a store that closed would have tidied up its journal.
    std::unique_ptr<PreferenceStore> open;
    try {
        open = std::make_unique<PreferenceStore>(file);
        PreferenceStore& store = *open;
        for (int i = 0; i < SetCount / 2; ++i) {
            store.SetString(StringKey(i), StringValue(i));
            store.SetInt(IntKey(i), IntValue(i));
        }
        // The last writes replace earlier ones of the other kind.
        store.SetInt(StringKey(0), 5);
        store.SetString(IntKey(0), "replaced");
        report = 'K';
    } catch (...) {
    }
    if (::write(signalFd, &report, 1) != 1 || report != 'K') {
        ::_exit(3);
    }
    for (;;) {
        ::pause();
    }
}

}  // namespace

TEST(PreferenceStoreDurabilityTest, EverySetSurvivesTheProcessBeingKilled) {
    ScratchDirectory directory;
    const auto file = directory.File("preferences.db");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        RunChild(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char report = 0;
    const ssize_t got = ::read(pipeFds[0], &report, 1);
    ::close(pipeFds[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child ended before reporting";
    ASSERT_EQ(report, 'K') << "a set failed in the child";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not killed, status " << status;

    // The killed writer never closed the database: its journal is still beside the file.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));

    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_EQ(capture.ErrorCount(), 0);
    EXPECT_EQ(store.TryGetInt(StringKey(0)), 5);
    EXPECT_EQ(store.TryGetString(IntKey(0)), "replaced");
    for (int i = 1; i < SetCount / 2; ++i) {
        EXPECT_EQ(store.TryGetString(StringKey(i)), StringValue(i)) << StringKey(i);
        EXPECT_EQ(store.TryGetInt(IntKey(i)), IntValue(i)) << IntKey(i);
    }
}
