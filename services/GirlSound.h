#pragma once
// The gallery picture's voice: every tap asks for one more random voice clip, played one after
// another, never one of the clips heard most recently. Its output follows the effects volume,
// times a factor of its own.
#include <climits>
#include <deque>
#include <optional>
#include <vector>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "services/SoundService.h"

namespace tessera::services {

class GirlSound : public engine::Component {
    TESSERA_INJECT_MEMBERS(GirlSound, void, _soundService)

public:
    static void DeclareFields(engine::FieldList<GirlSound>& fields);

    // One more voice clip, unless as many as _maxCount wait already.
    void PlayMore();

    int NeedPlay() const { return _needPlay; }
    // The clips played most recently, oldest first.
    const std::deque<engine::AudioClip>& Lasts() const { return _lasts; }

protected:
    void Created() override;
    // What played when the screen was left is cut off when it comes back.
    void Activated() override;
    void Update() override;

private:
    void TryPlay();
    // A random clip among those not heard lately; when every clip was (fewer clips than the
    // memory holds), the one heard longest ago.
    std::optional<engine::AudioClip> GetClip() const;
    std::optional<engine::AudioClip> LeastRecentlyPlayed() const;

    core::Inject<SoundService> _soundService;
    engine::AudioSource* _audioSource = nullptr;
    std::vector<engine::ResourceHandle<engine::AudioClip>> _clips;
    int _maxCount = INT_MAX;
    int _uniqSoundCount = 4;
    float _volume = 1.0f;
    int _needPlay = 0;
    std::deque<engine::AudioClip> _lasts;
    bool _reportedNoClips = false;
};

}  // namespace tessera::services
