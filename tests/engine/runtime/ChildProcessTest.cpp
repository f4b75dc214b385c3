// Running system programs with an argument vector: output, exit status, no shell, time-out.
#include <gtest/gtest.h>

#include "engine/runtime/ChildProcess.h"

using tessera::engine::ChildProcess;

TEST(ChildProcessTest, CollectsOutputAndExitStatus) {
    // The shell is only the program being run here, and its script is a single argument. Different
    // texts on the two streams show that they are collected apart. Exit status 3 is enough to make
    // Succeeded() false, although the program started and ended in time.
    const auto result = ChildProcess::Run({"sh", "-c", "printf out; printf err >&2; exit 3"});
    EXPECT_TRUE(result.Started);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Output, "out");
    EXPECT_EQ(result.Error, "err");
    EXPECT_FALSE(result.Succeeded());
}

TEST(ChildProcessTest, PassesEveryArgumentAsItStands) {
    // Shell syntax in an argument reaches the program unread.
    const std::vector<std::string> arguments{"printf", "%s|", "a b", "$(id)", "; rm -rf x", "'\"", ""};
    // printf repeats its format for each remaining argument, so every argument comes back closed
    // by its own bar. The empty last one adds a bar with nothing before it, hence the two at the
    // end.
    const auto result = ChildProcess::Run(arguments);
    ASSERT_TRUE(result.Succeeded()) << result.Error;
    EXPECT_EQ(result.Output, "a b|$(id)|; rm -rf x|'\"||");
}

TEST(ChildProcessTest, AProgramThatDoesNotExistDoesNotStart) {
    const auto result = ChildProcess::Run({"tessera-no-such-program"});
    EXPECT_FALSE(result.Started);
    EXPECT_NE(result.Error.find("tessera-no-such-program"), std::string::npos) << result.Error;
}

TEST(ChildProcessTest, AProgramPastItsTimeOutIsKilled) {
    const auto result = ChildProcess::Run({"sleep", "30"}, std::chrono::milliseconds(100));
    EXPECT_TRUE(result.Started);
    EXPECT_TRUE(result.TimedOut);
    EXPECT_FALSE(result.Succeeded());
}
