#include "services/SoundPlayer.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "services/detail/FillFromKernel.h"

namespace tessera::services {

namespace {
// Where the bundle's clips live in the resource cache, beside the authored ones.
constexpr const char* kBundleClipFolder = "music/";
}  // namespace

void SoundPlayer::DeclareFields(engine::FieldList<SoundPlayer>& fields) {
    fields.Add("_audioSource", &SoundPlayer::_audioSource)
        .Add("_musicSource", &SoundPlayer::_musicSource)
        .Add("_music", &SoundPlayer::_music);
}

void SoundPlayer::Created() {
    detail::FillFromKernel(*this, "SoundPlayer");
    if (_bundleService) {
        engine::StartDetached(LoadMusic(_alive));
    }
}

engine::Task<> SoundPlayer::LoadMusic(std::weak_ptr<int> alive) {
    engine::MusicBundle* bundle = nullptr;
    try {
        bundle = co_await _bundleService->GetMusicBundle();
    } catch (...) {
        // Offline on a first launch, say: the bundle service has said why; the playlist keeps the
        // template's clips.
        co_return;
    }
    if (alive.expired() || bundle == nullptr) {
        co_return;
    }
    const std::vector<engine::AudioClip> clips = co_await bundle->LoadAllClipsAsync();
    if (!alive.expired()) {
        AppendBundleClips(clips);
    }
}

void SoundPlayer::AppendBundleClips(const std::vector<engine::AudioClip>& clips) {
    auto& cache = engine::ResourceCache::Current();
    for (const auto& clip : clips) {
        const std::string path = kBundleClipFolder + clip.Name();
        _music.push_back(cache.IsLoaded<engine::AudioClip>(path)
                             ? cache.TryLoad<engine::AudioClip>(path)
                             : cache.Add(path, std::make_unique<engine::AudioClip>(clip)));
    }
    _bundleLoaded = true;
}

void SoundPlayer::Play(engine::AudioClip clip) {
    if (_audioSource == nullptr) {
        engine::Log::Error("SoundPlayer on " + Object().Name + ": no effects output to play " + clip.Name());
        return;
    }
    _audioSource->Play(std::move(clip));
}

void SoundPlayer::Update() {
    ApplyVolumes();
    PlayNextWhenDone();
}

void SoundPlayer::ApplyVolumes() {
    if (!_soundService) {
        return;
    }
    if (_audioSource != nullptr) {
        _audioSource->SetVolume(_soundService->SoundValue());
    }
    if (_musicSource != nullptr) {
        _musicSource->SetVolume(_soundService->MusicValue());
    }
}

void SoundPlayer::PlayNextWhenDone() {
    // Audio plays in real time whatever the game's speed, so the pause is counted in real time.
    if (_musicSource == nullptr || _musicSource->IsPlaying()) {
        return;
    }
    if (const double untilNextTry = _nextTry - engine::Time::RealTime(); untilNextTry > 0.0) {
        // A game at rest still comes back for the next try.
        if (engine::MainLoop::HasCurrent()) {
            engine::MainLoop::Current().Pacer().RequestFrameWithin(untilNextTry);
        }
        return;
    }
    if (!_starting) {
        _starting = GetNext();
        _failedStarts = 0;
        if (!_starting) {
            return;
        }
    }
    _musicSource->Play(*_starting);
    if (_musicSource->IsPlaying()) {
        _starting.reset();
        return;
    }
    StartFailed(*_starting);
}

void SoundPlayer::StartFailed(const engine::AudioClip& clip) {
    _nextTry = engine::Time::RealTime() + RetryPause;
    if (++_failedStarts < StartAttempts) {
        return;
    }
    // Said once per clip: a clip that never starts comes round again with every pass.
    if (_reportedClips.insert(clip.Name()).second) {
        engine::Log::Error("SoundPlayer: the music clip \"" + clip.Name() +
                           "\" did not start; it is skipped");
    }
    _starting.reset();
}

std::optional<engine::AudioClip> SoundPlayer::GetNext() {
    if (_music.empty()) {
        return std::nullopt;
    }
    if (_currentIndex >= static_cast<int>(_music.size())) {
        _currentIndex = 0;
    }
    const auto& handle = _music[static_cast<std::size_t>(_currentIndex)];
    engine::AudioClip clip = handle ? *handle : engine::AudioClip();
    // Past the last clip the list starts again; clips appended meanwhile join from the next pass.
    if (++_currentIndex >= static_cast<int>(_music.size())) {
        _currentIndex = 0;
    }
    return clip;
}

}  // namespace tessera::services
