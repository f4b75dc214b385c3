/*
 * Reads and writes both volumes directly in the save service's record and keeps no copy, so a
 * change is seen at the next read. Initialize must come first; until then the getters and setters
 * throw.
 */
#include "services/SoundService.h"

#include <stdexcept>

namespace tessera::services {

void SoundService::Initialize() {
    if (!_saveService) {
        throw std::logic_error("SoundService::Initialize(): no save service");
    }
    _state = &_saveService->SoundState();
}

core::ObjectSaveAdapter<core::SoundState>& SoundService::Adapter() const {
    if (_state == nullptr) {
        throw std::logic_error("SoundService: used before Initialize()");
    }
    return *_state;
}

float SoundService::SoundValue() const {
    return Adapter().Data().SoundValue;
}

void SoundService::SetSoundValue(float value) {
    // Clamped before it is stored, so the flush writes a value already in range.
    Adapter().Data().SoundValue = core::SoundState::ClampVolume(value);
    Adapter().Flush();
}

float SoundService::MusicValue() const {
    return Adapter().Data().MusicValue;
}

void SoundService::SetMusicValue(float value) {
    Adapter().Data().MusicValue = core::SoundState::ClampVolume(value);
    Adapter().Flush();
}

}  // namespace tessera::services
