#pragma once
// Rations the puzzle's finishing sound: each request counts, and the sound is given only on every
// BeforeRepeat-th one. Only the list's first entry is used (nothing moves the index); the count
// lives in memory for the run and starts from 0 at every start of the game.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "puzzle/screen/EndSoundConfig.h"

namespace tessera::puzzle {

class EndSoundController : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<EndSoundController>& fields);

    // The clip to play for this completion, or null. A clip that cannot be loaded is logged once
    // and gives no sound.
    const engine::AudioClip* Get();

    const std::vector<EndSoundConfig>& Clips() const { return _clips; }
    void SetClips(std::vector<EndSoundConfig> clips) { _clips = std::move(clips); }
    int RequestCount() const { return _requestCount; }

private:
    const engine::AudioClip* Loaded(const EndSoundConfig& entry);

    // Template-set.
    std::vector<EndSoundConfig> _clips;

    int _index = 0;
    int _requestCount = 0;
    engine::AudioClip _clip;
    bool _loadTried = false;
};

}  // namespace tessera::puzzle
