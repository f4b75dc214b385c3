/*
 * Counts finishing-sound requests against the first configured entry and hands out its clip when
 * enough have come in, loading the clip at most once, on the first request that is due.
 */
#include "puzzle/screen/EndSoundController.h"

#include <exception>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"

namespace tessera::puzzle {

void EndSoundController::DeclareFields(engine::FieldList<EndSoundController>& fields) {
    fields.Add("_clips", &EndSoundController::_clips);
}

const engine::AudioClip* EndSoundController::Get() {
    if (_clips.empty()) {
        return nullptr;
    }
    const EndSoundConfig& entry = _clips[static_cast<std::size_t>(_index)];
    ++_requestCount;
    // With BeforeRepeat 3, requests one and two leave the count at 1 and 2 and give null; the
    // third resets it to 0 and gives the clip.
    if (_requestCount < entry.BeforeRepeat) {
        return nullptr;
    }
    _requestCount = 0;
    return Loaded(entry);
}

const engine::AudioClip* EndSoundController::Loaded(const EndSoundConfig& entry) {
    // The flag goes up before the load, so a failed load is neither retried nor logged again.
    if (!_loadTried) {
        _loadTried = true;
        try {
            _clip = engine::AudioClip::Load(entry.AudioClip);
        } catch (const std::exception& error) {
            engine::Log::Error("EndSoundController: the finishing sound " + entry.AudioClip +
                               " cannot be played: " + error.what());
        }
    }
    return _clip.IsValid() ? &_clip : nullptr;
}

}  // namespace tessera::puzzle
