#include "engine/render/PendingTexture.h"

namespace tessera::engine {

DeviceHandle PendingTexture::TakeHandle() {
    int expected = State::Made;
    if (!_state.compare_exchange_strong(expected, State::Taken, std::memory_order_acq_rel)) {
        return 0;
    }
    return _handle;
}

void PendingTexture::Abandon() {
    int expected = State::Pending;
    if (_state.compare_exchange_strong(expected, State::Abandoned, std::memory_order_acq_rel)) {
        return;  // the upload thread deletes it when it is made
    }
    if (expected == State::Made && _state.compare_exchange_strong(expected, State::Taken)) {
        _destroy(_handle);
    }
}

void PendingTexture::Complete(DeviceHandle handle) {
    _handle = handle;
    int expected = State::Pending;
    if (!_state.compare_exchange_strong(expected, State::Made, std::memory_order_acq_rel)) {
        // Given up while it was being made: nobody will take it.
        _destroy(handle);
    }
}

void PendingTexture::Fail(std::string error) {
    _error = std::move(error);
    int expected = State::Pending;
    _state.compare_exchange_strong(expected, State::Failed, std::memory_order_acq_rel);
}

}  // namespace tessera::engine
