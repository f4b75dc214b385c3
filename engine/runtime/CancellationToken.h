#pragma once
// Cooperative cancellation. A source hands out tokens; a cancelled token makes the operation that
// holds it end with OperationCanceledError at its next resumption.
#include <atomic>
#include <memory>

namespace tessera::engine {

namespace detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
};
}  // namespace detail

class CancellationToken {
public:
    // The empty token: never cancelled.
    CancellationToken() = default;

    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const {
        return _state && _state->cancelled.load(std::memory_order_acquire);
    }
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws OperationCanceledError when cancellation was requested.
    void ThrowIfCancellationRequested() const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { _state->cancelled.store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return _state->cancelled.load(std::memory_order_acquire); }

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace tessera::engine
