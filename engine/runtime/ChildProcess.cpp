/*
 * Spawns a program with its output and error led into two pipes, drains both in one poll loop,
 * then reaps it. Run closes its own write ends after the spawn, Collect reads until both pipes end
 * or the deadline passes, and WaitForExit follows in either case, so no zombie is left. A program
 * that can't be started is reported in the result, not thrown.
 */
#include "engine/runtime/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tessera::engine {

namespace {

// Owns both ends of a pipe. An end that is closed or was never opened is -1, so closing it again
// does nothing.
class Pipe {
public:
    Pipe() {
        // Close-on-exec keeps these descriptors out of the child; the copies that dup2 makes on 1
        // and 2 don't carry the flag and stay open.
        if (::pipe2(_ends.data(), O_CLOEXEC) != 0) {
            _ends = {-1, -1};
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool Valid() const { return _ends[0] >= 0; }
    int Read() const { return _ends[0]; }
    int Write() const { return _ends[1]; }
    void CloseRead() { Close(_ends[0]); }
    void CloseWrite() { Close(_ends[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    std::array<int, 2> _ends{-1, -1};
};

// Reads both pipes until they close or the deadline passes; false on the time-out.
bool Collect(Pipe& out, Pipe& err, ChildProcessResult& result, std::chrono::steady_clock::time_point deadline) {
    // Both pipes are polled together: reading one to its end first could deadlock once the child
    // fills the other and blocks.
    std::array<pollfd, 2> fds{pollfd{out.Read(), POLLIN, 0}, pollfd{err.Read(), POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.Output, &result.Error};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // Worked out afresh each round, so a child that keeps writing can't push the deadline
        // back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return ready == 0 ? false : true;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // poll ignores negative descriptors, so an ended pipe drops out while the other is
                // still read.
                fds[i].fd = -1;  // closed (the pipe object closes it)
            }
        }
    }
    return true;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ChildProcessResult ChildProcess::Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    ChildProcessResult result;
    if (arguments.empty() || arguments[0].empty()) {
        result.Error = "no program to run";
        return result;
    }
    Pipe out;
    Pipe err;
    if (!out.Valid() || !err.Valid()) {
        result.Error = std::string("no pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.Write(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.Write(), 2);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // Only the pointers are copied, so the strings in arguments must stay unchanged until the
        // spawn returns.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the reads in Collect would never reach end of file.
    out.CloseWrite();
    err.CloseWrite();
    if (spawned != 0) {
        // posix_spawnp returns its error number, so errno is not consulted here.
        result.Error = arguments[0] + ": " + std::strerror(spawned);
        return result;
    }
    result.Started = true;
    if (!Collect(out, err, result, std::chrono::steady_clock::now() + timeout)) {
        result.TimedOut = true;
        ::kill(pid, SIGKILL);
    }
    result.ExitCode = WaitForExit(pid);
    return result;
}

}  // namespace tessera::engine
