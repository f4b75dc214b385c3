#pragma once
// Awaiting the end of a tween from a Task.
#include <coroutine>

#include "engine/runtime/CancellationToken.h"
#include "engine/tween/TweenHandle.h"

namespace tessera::engine {

// co_await TweenCompletion(handle, token): resumes when the tween completes (right after its
// completion callback, in the Tweens phase). Ends with OperationCanceledError when the tween is
// killed without completing or when the token is cancelled (checked at every tween step;
// cancelling the wait does not stop the tween). A tween that already ended resumes at once. When
// the manager is destroyed first (shutdown), the waiting frame is destroyed with it, as Task does
// with operations that can never resume.
class TweenCompletion {
public:
    explicit TweenCompletion(TweenHandle handle, CancellationToken token = {});
    ~TweenCompletion();
    TweenCompletion(const TweenCompletion&) = delete;
    TweenCompletion& operator=(const TweenCompletion&) = delete;

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> continuation);
    void await_resume() const;

private:
    friend class TweenManager;
    enum class Outcome { Pending, Completed, Stopped };

    void Resume(Outcome outcome);

    TweenHandle _handle;
    CancellationToken _token;
    std::coroutine_handle<> _continuation;
    Outcome _outcome = Outcome::Pending;
    bool _registered = false;
};

}  // namespace tessera::engine
