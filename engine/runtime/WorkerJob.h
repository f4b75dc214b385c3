#pragma once
// The handle of a job on the worker pool: completion and outcome, readable from the main thread
// while a worker fills them. Main-thread code waits for it by polling once per frame.
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace tessera::engine {

namespace detail {
template <class T>
struct JobState {
    std::atomic<bool> completed{false};
    std::exception_ptr error;
    std::optional<T> value;
};
template <>
struct JobState<void> {
    std::atomic<bool> completed{false};
    std::exception_ptr error;
};
}  // namespace detail

template <class T = void>
class WorkerJob {
public:
    using ValueType = T;

    WorkerJob() = default;
    explicit WorkerJob(std::shared_ptr<detail::JobState<T>> state) : _state(std::move(state)) {}

    bool Valid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->completed.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && _state->error != nullptr; }

    // The outcome of a completed job: its value, or its error thrown again.
    decltype(auto) GetResult() const {
        if (_state->error) {
            std::rethrow_exception(_state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*_state->value);
        }
    }

    // Moves the value out (for move-only results); the job must be complete.
    T TakeResult() requires(!std::is_void_v<T>) {
        if (_state->error) {
            std::rethrow_exception(_state->error);
        }
        return std::move(*_state->value);
    }

private:
    std::shared_ptr<detail::JobState<T>> _state;
};

}  // namespace tessera::engine
