#pragma once
// A texture being made on the render device's upload thread. The main thread polls it once a
// frame and takes the finished handle; a texture given up before it is done is deleted by
// whichever side comes last, so it never leaks and is never used after deletion.
#include <atomic>
#include <functional>
#include <string>

#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

class PendingTexture {
public:
    // destroy deletes a finished texture that nobody wants any more (called on either thread,
    // with that thread's context current).
    explicit PendingTexture(std::function<void(DeviceHandle)> destroy) : _destroy(std::move(destroy)) {}
    PendingTexture(const PendingTexture&) = delete;
    PendingTexture& operator=(const PendingTexture&) = delete;

    // Main thread.
    bool IsDone() const { return _state.load(std::memory_order_acquire) >= State::Made; }
    bool IsFaulted() const { return _state.load(std::memory_order_acquire) == State::Failed; }
    // The texture once done (ownership passes to the caller); 0 if it failed or was taken.
    DeviceHandle TakeHandle();
    const std::string& Error() const { return _error; }
    // The caller no longer wants it: deleted now if already made, else as soon as it is.
    void Abandon();

    // Upload thread: the texture is made and finished (its commands complete), or failed.
    void Complete(DeviceHandle handle);
    void Fail(std::string error);
    // Upload thread, before starting: true if nobody waits for it any more.
    bool IsAbandoned() const { return _state.load(std::memory_order_acquire) == State::Abandoned; }

private:
    enum State : int { Pending, Abandoned, Made, Taken, Failed };

    std::function<void(DeviceHandle)> _destroy;
    std::atomic<int> _state{State::Pending};
    DeviceHandle _handle = 0;  // written before the state becomes Made
    std::string _error;        // written before the state becomes Failed
};

}  // namespace tessera::engine
