/*
 * Suspends a coroutine until a tween ends. await_suspend registers this object with the tween's
 * manager, which later calls Resume; the stored outcome then decides whether await_resume returns
 * or throws. The manager holds a raw pointer to this object, so the object must unregister before
 * it dies.
 */
#include "engine/tween/TweenCompletion.h"

#include "engine/runtime/Errors.h"
#include "engine/tween/TweenManager.h"

namespace tessera::engine {

TweenCompletion::TweenCompletion(TweenHandle handle, CancellationToken token)
    : _handle(handle), _token(std::move(token)) {}

TweenCompletion::~TweenCompletion() {
    // The awaiting frame is being destroyed while still registered (its task was abandoned).
    if (_registered) {
        if (TweenManager* manager = TweenManager::Find(_handle.Manager)) {
            manager->RemoveWaiter(this);
        }
    }
}

bool TweenCompletion::await_ready() const {
    return _token.IsCancellationRequested() || !_handle.IsActive();
}

void TweenCompletion::await_suspend(std::coroutine_handle<> continuation) {
    _continuation = continuation;
    TweenManager::Find(_handle.Manager)->AddWaiter(_handle, this);
    _registered = true;
}

void TweenCompletion::await_resume() const {
    if (_outcome == Outcome::Completed) {
        return;
    }
    // The outcome is still Pending when await_ready skipped the suspension: an already ended tween
    // then returns normally, even a killed one, unless the token is cancelled.
    if (_token.IsCancellationRequested() || _outcome == Outcome::Stopped) {
        throw OperationCanceledError();
    }
}

// Resuming may destroy this object, so both fields are written first and no member is touched
// afterwards.
void TweenCompletion::Resume(Outcome outcome) {
    _registered = false;
    _outcome = outcome;
    _continuation.resume();
}

}  // namespace tessera::engine
