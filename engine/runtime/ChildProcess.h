#pragma once
// Runs another program of the system with an argument vector (looked up on PATH, never through a
// shell, so no argument is ever read as shell syntax), collects what it writes and waits for it,
// for at most a time-out. For the desktop's system tools: timers, notifications, link handlers.
#include <chrono>
#include <string>
#include <vector>

namespace tessera::engine {

struct ChildProcessResult {
    bool Started = false;   // false: the program could not be run at all (Error says why)
    bool TimedOut = false;  // killed after the time-out
    int ExitCode = -1;      // the exit status, or -1 when it did not exit normally
    std::string Output;     // standard output
    std::string Error;      // standard error, or why it did not start

    bool Succeeded() const { return Started && !TimedOut && ExitCode == 0; }
};

class ChildProcess {
public:
    // arguments[0] is the program. Standard input is empty. Blocks the calling thread.
    static ChildProcessResult Run(const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace tessera::engine
