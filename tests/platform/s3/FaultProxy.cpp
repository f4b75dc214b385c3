/*
 * Accepts loopback connections on one thread and hands each to a worker thread, which reads one
 * request and then answers with canned text, resets, or forwards the request upstream and relays
 * the answer whole, late or cut. The fault and delay are shared under a mutex, and each worker
 * copies them once before reading. Shutdown raises a flag that the polling loops check between
 * short waits and that the timed holds are woken to see. The destructor then joins the accept
 * thread before the workers.
 */
#include "tests/platform/s3/FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace tessera::tests {

namespace {

// One send may take only part of the data, so the loop drops what went out and repeats.
// MSG_NOSIGNAL makes a peer that has already closed show up as a false return; otherwise SIGPIPE
// could end the whole test process.
bool SendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads until the peer closes, or with stopAfterRequest, until one whole request has arrived.
std::string Receive(int socket, bool stopAfterRequest, const std::atomic<bool>& stopping) {
    // A close, a receive error or shutdown also ends the loop, so the caller may get a partial or
    // empty string.
    std::string data;
    char buffer[16384];
    while (!stopping) {
        if (stopAfterRequest) {
            const auto headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::string head = data.substr(0, headEnd);
                // Header names are case-insensitive, so a lowered copy is searched while the data
                // itself stays untouched.
                std::transform(head.begin(), head.end(), head.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                std::size_t length = 0;
                if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos) {
                    // Skips the 17 characters of the line break, name and colon; stoul passes over
                    // the space after them. Without the header the length stays 0 and the request
                    // ends with its head.
                    length = std::stoul(head.substr(at + 17));
                }
                // With the blank line found at offset 100 and a length of 20, the request is whole
                // at 124 bytes.
                if (data.size() >= headEnd + 4 + length) {
                    return data;
                }
            }
        }
        pollfd poller{socket, POLLIN, 0};
        // The 50 ms limit lets an idle connection notice shutdown instead of blocking in recv.
        if (::poll(&poller, 1, 50) <= 0) {
            continue;
        }
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(received));
    }
    return data;
}

std::string CannedAnswer(int status, const std::string& reason, const std::string& type,
                         const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

FaultProxy::FaultProxy(std::string upstreamHost, int upstreamPort)
    : _upstreamHost(std::move(upstreamHost)), _upstreamPort(upstreamPort) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below for Port and
    // Endpoint.
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 16) != 0) {
        ::close(_listener);
        // A throwing constructor never reaches the destructor, so the socket is closed by hand
        // first.
        throw std::runtime_error("FaultProxy: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, once the listener and port that the thread and callers rely on are set.
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

FaultProxy::~FaultProxy() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise a waiter that had just
        // checked it and not yet gone to sleep could miss the notification.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Joined first because only this thread adds workers, so the list can no longer grow during
    // the loop below. The mutex must not be held here, since the workers take it too.
    _acceptThread.join();
    for (auto& worker : _workers) {
        worker.join();
    }
    ::close(_listener);
}

void FaultProxy::SetFault(ProxyFault fault, std::chrono::milliseconds delay) {
    // Reaches only connections whose worker has not yet copied the settings; those already being
    // served keep the old fault.
    std::lock_guard lock(_mutex);
    _fault = fault;
    _delay = delay;
}

bool FaultProxy::WaitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(_mutex);
    // wait_for returns the predicate's final value, so true here means the full duration passed
    // and false means shutdown cut it short.
    return !_wake.wait_for(lock, duration, [this] { return _stopping.load(); });
}

bool FaultProxy::HoldUnlessStopping(std::chrono::milliseconds duration) {
    ++_holding;
    const bool waited = WaitUnlessStopping(duration);
    --_holding;
    return waited;
}

void FaultProxy::AcceptLoop() {
    while (!_stopping) {
        pollfd poller{_listener, POLLIN, 0};
        if (::poll(&poller, 1, 50) <= 0) {
            continue;
        }
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        ++_connections;
        std::lock_guard lock(_mutex);
        // The worker owns the client socket and closes it once Serve returns, whichever path that
        // took. Finished threads stay in the list until the destructor joins them.
        _workers.emplace_back([this, client] {
            Serve(client);
            ::close(client);
        });
    }
}

void FaultProxy::Serve(int client) {
    ProxyFault fault;
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(_mutex);
        fault = _fault;
        delay = _delay;
    }
    // The request is read even for canned answers, because closing a socket with unread input can
    // reset the connection and lose the answer.
    std::string request = Receive(client, true, _stopping);
    switch (fault) {
        case ProxyFault::Answer500:
            SendAll(client, CannedAnswer(500, "Internal Server Error", "text/html",
                                         "<html><body><h1>500 Internal Server Error</h1></body></html>"));
            return;
        case ProxyFault::Answer503:
            SendAll(client,
                    CannedAnswer(503, "Slow Down", "application/xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>SlowDown</Code>"
                                 "<Message>Please reduce your request rate.</Message></Error>"));
            return;
        case ProxyFault::Reset: {
            // Lingering switched on with a time of zero makes the worker's later close send a
            // reset instead of an orderly end.
            const linger hardClose{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hardClose, sizeof hardClose);
            return;
        }
        default:
            break;
    }

    // One request per upstream connection, so the answer ends where the server closes.
    if (const auto lineEnd = request.find("\r\n"); lineEnd != std::string::npos) {
        // Goes right after the request line: for "GET /a HTTP/1.1" the line ends at 15 and the
        // header is inserted at 17.
        request.insert(lineEnd + 2, "Connection: close\r\n");
    }
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(_upstreamPort));
    ::inet_pton(AF_INET, _upstreamHost.c_str(), &address.sin_addr);
    // Stays empty if the upstream cannot be reached, and the client then sees a close without an
    // answer.
    std::string answer;
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        SendAll(upstream, request)) {
        answer = Receive(upstream, false, _stopping);
    }
    ::close(upstream);

    const auto headEnd = answer.find("\r\n\r\n");
    const std::size_t bodyStart = headEnd == std::string::npos ? answer.size() : headEnd + 4;
    // With a body starting at 200 in an answer of 1000 bytes, this is 200 + 400 = 600. Without a
    // blank line bodyStart equals the size, and nothing is cut.
    const std::size_t halfway = bodyStart + (answer.size() - bodyStart) / 2;
    switch (fault) {
        case ProxyFault::Delay:
            if (HoldUnlessStopping(delay)) {
                SendAll(client, answer);
            }
            return;
        case ProxyFault::CutBody:
            SendAll(client, std::string_view(answer).substr(0, halfway));
            return;
        case ProxyFault::Stall:
            SendAll(client, std::string_view(answer).substr(0, halfway));
            // Keeps the socket open after half the body, so the client sees neither more data nor
            // a close. The destructor ends the wait early.
            HoldUnlessStopping(std::chrono::minutes(5));
            return;
        default:
            SendAll(client, answer);
            return;
    }
}

}  // namespace tessera::tests
