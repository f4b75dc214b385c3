#pragma once
// Task<T>: the game's asynchronous operation, a C++20 coroutine that runs on the main thread.
//
// A task starts at once when called and runs until its first await, like the operations it models:
// a call that needs no wait completes before it returns. Its outcome lives in a shared state, so a
// Task handle can be kept, polled (IsCompleted) and awaited by several operations. The coroutine
// frame frees itself when the body ends. Detach() marks a task "started without waiting": if it
// ends with an error other than cancellation, the error is logged once and handed to the main
// loop's unhandled-error handler.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessera::engine {

template <class T = void>
class Task;

namespace detail {

// Reports the error of a detached task (logs once, hands to the loop's handler). Lives in Task.cpp.
void ReportDetachedError(std::exception_ptr error);
bool IsCancellation(const std::exception_ptr& error);

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    bool IsCompleted() const { return _completed; }
    bool IsFaulted() const { return _completed && _error && !IsCancellation(_error); }
    bool IsCanceled() const { return _completed && _error && IsCancellation(_error); }
    const std::exception_ptr& Error() const { return _error; }

    void AddContinuation(std::coroutine_handle<> continuation) { _continuations.push_back(continuation); }

    void SetError(std::exception_ptr error) { _error = std::move(error); }

    void Detach() {
        _detached = true;
        if (_completed) {
            ReportIfDetachedFailure();
        }
    }

    // Marks the task complete and resumes everything that awaited it, in the order it awaited.
    void Complete() {
        _completed = true;
        ReportIfDetachedFailure();
        std::vector<std::coroutine_handle<>> continuations;
        continuations.swap(_continuations);
        for (auto continuation : continuations) {
            continuation.resume();
        }
    }

    // The frame that would have completed this state was destroyed while suspended (the game is
    // shutting down): whatever awaited it can never resume, so those frames are destroyed as well.
    void Abandon() {
        std::vector<std::coroutine_handle<>> continuations;
        continuations.swap(_continuations);
        for (auto continuation : continuations) {
            continuation.destroy();
        }
    }

private:
    void ReportIfDetachedFailure() {
        if (_detached && _error && !_reported && !IsCancellation(_error)) {
            _reported = true;
            ReportDetachedError(_error);
        }
    }

    bool _completed = false;
    bool _detached = false;
    bool _reported = false;
    std::exception_ptr _error;
    std::vector<std::coroutine_handle<>> _continuations;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> Value;
};

template <>
class TaskState<void> : public TaskStateBase {};

template <class T>
class PromiseBase {
public:
    PromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
    ~PromiseBase() {
        if (!_finished) {
            _state->Abandon();
        }
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            // Keep the state alive past the frame, free the frame, then complete: a continuation
            // may run for a long time, and the finished frame must not wait for it.
            std::shared_ptr<TaskState<T>> state = handle.promise()._state;
            handle.promise()._finished = true;
            handle.destroy();
            state->Complete();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { _state->SetError(std::current_exception()); }

    const std::shared_ptr<TaskState<T>>& State() const { return _state; }

protected:
    std::shared_ptr<TaskState<T>> _state;
    bool _finished = false;  // the body ended; the frame is destroyed by completion, not abandoned
};

template <class T>
class TaskPromise : public PromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->_state->Value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public PromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    // A task that is already complete with this value (or, for Task<>, with nothing).
    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->Value.emplace(std::move(value));
        state->Complete();
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->Complete();
        return Task(std::move(state));
    }
    static Task FromError(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->SetError(std::move(error));
        state->Complete();
        return Task(std::move(state));
    }

    bool Valid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->IsCompleted(); }
    bool IsFaulted() const { return _state && _state->IsFaulted(); }
    bool IsCanceled() const { return _state && _state->IsCanceled(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_state->Error(); }
    std::exception_ptr Error() const { return _state ? _state->Error() : nullptr; }

    // The outcome of a completed task: its value, or its error thrown again.
    decltype(auto) GetResult() const {
        if (_state->Error()) {
            std::rethrow_exception(_state->Error());
        }
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*_state->Value);
        }
    }

    // Started without waiting: see the header comment.
    void Detach() const {
        if (_state) {
            _state->Detach();
        }
    }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() const noexcept { return state->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> continuation) { state->AddContinuation(continuation); }
        T await_resume() const {
            if (state->Error()) {
                std::rethrow_exception(state->Error());
            }
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (std::is_copy_constructible_v<T>) {
                return *state->Value;
            } else {
                // A move-only result goes to its one awaiter.
                return std::move(*state->Value);
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->_state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(this->_state);
}
}  // namespace detail

// Starts a task without waiting for it (the detached-error rule applies).
template <class T>
void StartDetached(const Task<T>& task) {
    task.Detach();
}

}  // namespace tessera::engine
