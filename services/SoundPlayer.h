#pragma once
// The game's music and one-shot effects, on an object of the start-up scene that lives for the
// whole run. Music is an endless playlist: the clips set in the template, then those of the
// downloaded music bundle as they arrive. Both outputs follow the volume settings every frame.
//
// A clip that does not start (its output reports it is not playing right after Play) is tried once
// more after a pause, then skipped, and the next clip waits for the same pause: a broken clip
// neither ends the music nor turns the playlist over every frame.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/music/BundleService.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "services/SoundService.h"

namespace tessera::services {

class SoundPlayer : public engine::Component {
    TESSERA_INJECT_MEMBERS(SoundPlayer, void, _soundService, _bundleService)

public:
    // Seconds of real time before a clip that did not start is tried again, or the next one.
    static constexpr double RetryPause = 1.0;
    // Starts of one clip before it is skipped.
    static constexpr int StartAttempts = 2;

    static void DeclareFields(engine::FieldList<SoundPlayer>& fields);

    // Plays an effect on the effects output, cutting off the one playing there.
    void Play(engine::AudioClip clip);

    // The playlist so far: the template's clips, then the bundle's.
    const std::vector<engine::ResourceHandle<engine::AudioClip>>& Music() const { return _music; }
    engine::AudioSource* MusicSource() const { return _musicSource; }
    engine::AudioSource* EffectsSource() const { return _audioSource; }
    // The music bundle's clips have been appended (false while loading, or when there is none).
    bool BundleLoaded() const { return _bundleLoaded; }

protected:
    // Fills itself from the kernel and starts loading the bundle's music without waiting.
    void Created() override;
    void Update() override;

private:
    engine::Task<> LoadMusic(std::weak_ptr<int> alive);
    void AppendBundleClips(const std::vector<engine::AudioClip>& clips);
    void ApplyVolumes();
    void PlayNextWhenDone();
    std::optional<engine::AudioClip> GetNext();
    void StartFailed(const engine::AudioClip& clip);

    core::Inject<SoundService> _soundService;
    core::Inject<content::BundleService> _bundleService;
    engine::AudioSource* _audioSource = nullptr;
    engine::AudioSource* _musicSource = nullptr;
    std::vector<engine::ResourceHandle<engine::AudioClip>> _music;
    int _currentIndex = 0;

    // The clip being started, kept until it plays or is skipped.
    std::optional<engine::AudioClip> _starting;
    int _failedStarts = 0;
    double _nextTry = 0.0;
    std::set<std::string> _reportedClips;
    bool _bundleLoaded = false;
    // Outlived by the music loading, which must not touch a player that is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tessera::services
