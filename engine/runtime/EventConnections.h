#pragma once
// Handlers a component adds to other objects' events while it is active and takes off again all at
// once: a screen connects its buttons when it is shown and lets go of them when it is hidden.
// Nothing is taken off by itself: at tear-down the events may already be gone.
#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime/Event.h"

namespace tessera::engine {

class EventConnections {
public:
    EventConnections() = default;
    EventConnections(const EventConnections&) = delete;
    EventConnections& operator=(const EventConnections&) = delete;
    ~EventConnections() = default;

    template <class... Args, class Handler>
    void Connect(Event<Args...>& event, Handler handler) {
        const Subscription subscription = event.Add(std::move(handler));
        _disconnects.push_back([&event, subscription] { event.Remove(subscription); });
    }

    // Takes every handler off its event, newest first.
    void DisconnectAll() {
        while (!_disconnects.empty()) {
            auto disconnect = std::move(_disconnects.back());
            _disconnects.pop_back();
            disconnect();
        }
    }

    bool Empty() const { return _disconnects.empty(); }

private:
    std::vector<std::function<void()>> _disconnects;
};

}  // namespace tessera::engine
