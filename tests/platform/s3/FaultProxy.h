#pragma once
// A loopback HTTP proxy for fault tests, placed between the storage client and the local server.
// Each connection carries one request; the configured fault decides what the client gets back.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessera::tests {

enum class ProxyFault {
    None,       // pass the answer through
    Delay,      // wait, then pass the answer through
    CutBody,    // send the head and half of the body, then close
    Answer500,  // answer 500 with an HTML page, without asking the server
    Answer503,  // answer 503 SlowDown with the service's XML error, without asking the server
    Reset,      // read the request, then reset the connection
    Stall,      // send the head and half of the body, then send nothing more
};

class FaultProxy {
public:
    FaultProxy(std::string upstreamHost, int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return _port; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void SetFault(ProxyFault fault, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    int ConnectionCount() const { return _connections.load(); }
    // Whether a request is being held back now: a delayed answer not yet sent, or a stalled one
    // with half its body sent.
    bool HoldingARequest() const { return _holding.load() > 0; }

private:
    void AcceptLoop();
    void Serve(int client);
    bool WaitUnlessStopping(std::chrono::milliseconds duration);
    bool HoldUnlessStopping(std::chrono::milliseconds duration);

    std::string _upstreamHost;
    int _upstreamPort;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _connections{0};
    std::atomic<int> _holding{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    ProxyFault _fault = ProxyFault::None;
    std::chrono::milliseconds _delay{0};
    std::thread _acceptThread;
    std::vector<std::thread> _workers;
};

}  // namespace tessera::tests
