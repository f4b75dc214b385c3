/*
 * Runs a stored release action at most once, however often the handle is disposed.
 */
#include "content/Disposer.h"

namespace tessera::content {

void Disposer::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the action runs, so an action that disposes this handle again returns at once.
    _disposed = true;
    if (_action) {
        _action();
    }
}

void Disposer::DisposeAndNull(std::unique_ptr<Disposer>& handle) {
    if (handle) {
        handle->Dispose();
        handle.reset();
    }
}

}  // namespace tessera::content
