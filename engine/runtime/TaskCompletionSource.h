#pragma once
// A task that something other than a coroutine completes: a notice handler, a callback of a
// platform. Whoever holds the source sets the outcome once (a value, an error or a cancellation);
// later attempts change nothing and say so. A source dropped without an outcome abandons its task,
// as a coroutine destroyed while suspended does: whatever awaits it can never resume, so those
// frames are destroyed rather than left behind. Main thread, like every task.
#include <exception>
#include <memory>
#include <utility>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Task.h"

namespace tessera::engine {

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
    ~TaskCompletionSource() {
        if (_state && !_state->IsCompleted()) {
            _state->Abandon();
        }
    }
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
    TaskCompletionSource& operator=(TaskCompletionSource&&) = delete;

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->IsCompleted(); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (_state->IsCompleted()) {
            return false;
        }
        _state->Value.emplace(std::move(value));
        _state->Complete();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (_state->IsCompleted()) {
            return false;
        }
        _state->Complete();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (_state->IsCompleted()) {
            return false;
        }
        _state->SetError(std::move(error));
        _state->Complete();
        return true;
    }
    // Ends the task with OperationCanceledError, which awaiting operations pass on quietly.
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

}  // namespace tessera::engine
