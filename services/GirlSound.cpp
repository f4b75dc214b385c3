/*
 * Queues voice clips as a plain count: PlayMore raises it, and Update starts one clip when the
 * output is silent. The clip is picked only when its turn comes, by comparing the list with a
 * short memory of recent plays. TryPlay updates both the memory and the count.
 */
#include "services/GirlSound.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/FieldList.h"
#include "services/detail/FillFromKernel.h"

namespace tessera::services {

void GirlSound::DeclareFields(engine::FieldList<GirlSound>& fields) {
    fields.Add("_audioSource", &GirlSound::_audioSource)
        .Add("_clips", &GirlSound::_clips)
        .Add("_maxCount", &GirlSound::_maxCount)
        .Add("_uniqSoundCount", &GirlSound::_uniqSoundCount)
        .Add("_volume", &GirlSound::_volume);
}

void GirlSound::Created() {
    detail::FillFromKernel(*this, "GirlSound");
}

// Only the sounding clip is cut; requests still waiting are kept, and Update goes on with them.
void GirlSound::Activated() {
    if (_audioSource != nullptr) {
        _audioSource->Stop();
    }
}

void GirlSound::PlayMore() {
    if (_needPlay < _maxCount) {
        ++_needPlay;
    }
}

void GirlSound::Update() {
    if (_audioSource == nullptr) {
        return;
    }
    if (_soundService) {
        _audioSource->SetVolume(_soundService->SoundValue() * _volume);
    }
    if (_needPlay > 0) {
        TryPlay();
    }
}

void GirlSound::TryPlay() {
    if (_audioSource->IsPlaying()) {
        return;
    }
    const auto clip = GetClip();
    if (!clip) {
        if (!std::exchange(_reportedNoClips, true)) {
            engine::Log::Error("GirlSound on " + Object().Name + ": no voice clips to play");
        }
        // Dropping the requests keeps Update from searching again every frame; the next tap tries
        // anew, without a second log line.
        _needPlay = 0;
        return;
    }
    _lasts.push_back(*clip);
    // The memory ends up one shorter than _uniqSoundCount: with 4, the fourth clip pushes out the
    // first and three stay barred. With 1 or less it is emptied at once, so a clip may repeat.
    if (static_cast<int>(_lasts.size()) >= _uniqSoundCount) {
        _lasts.pop_front();
    }
    _audioSource->Play(*clip);
    --_needPlay;
}

std::optional<engine::AudioClip> GirlSound::GetClip() const {
    std::vector<engine::AudioClip> candidates;
    for (const auto& handle : _clips) {
        if (handle && std::find(_lasts.begin(), _lasts.end(), *handle) == _lasts.end()) {
            candidates.push_back(*handle);
        }
    }
    if (candidates.empty()) {
        return LeastRecentlyPlayed();
    }
    return candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

std::optional<engine::AudioClip> GirlSound::LeastRecentlyPlayed() const {
    std::optional<engine::AudioClip> oldest;
    std::ptrdiff_t oldestPlay = 0;
    for (const auto& handle : _clips) {
        if (!handle) {
            continue;
        }
        // Every clip is in the memory here; its last play is its last place there.
        const auto last = std::find(_lasts.rbegin(), _lasts.rend(), *handle);
        // Turns the reverse position into an index from the front: with A, B, A remembered, A
        // gives 2 and B gives 1, so B is played.
        const std::ptrdiff_t play = _lasts.rend() - last - 1;
        if (!oldest || play < oldestPlay) {
            oldest = *handle;
            oldestPlay = play;
        }
    }
    return oldest;
}

}  // namespace tessera::services
