#pragma once
// A small multicast event: handlers run in the order they were added. Removing a handler
// (even from inside a handler) is safe; handlers added during a dispatch run from the next one.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tessera::engine {

using Subscription = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Add(Handler handler) {
        const Subscription id = ++_lastId;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }

    void Remove(Subscription subscription) {
        for (auto& entry : _handlers) {
            if (entry.id == subscription) {
                entry.id = 0;
                _hasRemoved = true;
            }
        }
        if (_dispatchDepth == 0) {
            Compact();
        }
    }

    void Clear() {
        for (auto& entry : _handlers) {
            entry.id = 0;
        }
        _hasRemoved = true;
        if (_dispatchDepth == 0) {
            Compact();
        }
    }

    bool Empty() const {
        for (const auto& entry : _handlers) {
            if (entry.id != 0) {
                return false;
            }
        }
        return true;
    }

    void Invoke(Args... args) {
        const std::size_t count = _handlers.size();
        ++_dispatchDepth;
        try {
            for (std::size_t i = 0; i < count; ++i) {
                // Index, not iterator: a handler may add to the list while we walk it.
                if (_handlers[i].id != 0) {
                    Handler handler = _handlers[i].handler;
                    handler(args...);
                }
            }
        } catch (...) {
            --_dispatchDepth;
            if (_dispatchDepth == 0) {
                Compact();
            }
            throw;
        }
        --_dispatchDepth;
        if (_dispatchDepth == 0) {
            Compact();
        }
    }

private:
    struct Entry {
        Subscription id;
        Handler handler;
    };

    void Compact() {
        if (!_hasRemoved) {
            return;
        }
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
        _hasRemoved = false;
    }

    std::vector<Entry> _handlers;
    Subscription _lastId = 0;
    int _dispatchDepth = 0;
    bool _hasRemoved = false;
};

}  // namespace tessera::engine
