// The main thread's frame while a storage download waits on a server that never answers (a dead
// mobile connection): the request runs on a worker and the main thread only looks at it once a
// frame, so the frame should cost what an empty frame costs. Figures: the mean frame (the
// benchmark's time) and the longest frame seen (longest_frame_us). The fault tests check that
// frames go on; this is where their time is measured.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "platform/s3/ObjectGetRequest.h"
#include "platform/s3/ObjectStorageClient.h"
#include "platform/s3/S3ClientConfig.h"

using namespace tessera;
using Clock = std::chrono::steady_clock;

namespace {

// Listens on a loopback port and never accepts: the kernel completes the connection and takes
// the request, and no answer ever comes. Closing it resets the waiting connections.
class SilentServer {
public:
    SilentServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_socket, 8) != 0 ||
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            Close();
            throw std::runtime_error("SilentServer: cannot listen on 127.0.0.1");
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { Close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void Close() {
        if (_socket >= 0) {
            ::close(_socket);
            _socket = -1;
        }
    }

private:
    int _socket = -1;
    int _port = 0;
};

platform::S3ClientConfig StalledConfig(const std::string& endpoint) {
    platform::S3ClientConfig config;
    config.ServiceUrl = endpoint;
    config.ConnectTimeout = std::chrono::milliseconds(2000);
    // Longer than any measurement, so that the request is still waiting at its end.
    config.StallTimeout = std::chrono::seconds(60);
    return config;
}

}  // namespace

static void BM_FrameWhileAStorageRequestIsStalled(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    SilentServer server;
    platform::ObjectStorageClient client({"bench-access-key", "bench-secret-key"},
                                         StalledConfig(server.Endpoint()));
    engine::MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    options.WorkerThreads = 1;
    engine::MainLoop loop(options);
    auto task = client.GetAsync(platform::ObjectGetRequest("bench/stalled.bin", "bench"));
    loop.RunFrame();

    Clock::duration longest{};
    for (auto _ : state) {
        const auto start = Clock::now();
        loop.RunFrame();
        longest = std::max(longest, Clock::now() - start);
    }
    if (task.IsCompleted()) {
        state.SkipWithError("the request ended before the measurement did");
    }
    state.counters["longest_frame_us"] = std::chrono::duration<double, std::micro>(longest).count();

    // The reset ends the request at once, so the worker is free before the loop goes.
    server.Close();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && Clock::now() < deadline) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
BENCHMARK(BM_FrameWhileAStorageRequestIsStalled)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
