/*
 * Plays one clip at a time, as a chunk on the source's own channel or as music on the stream that
 * all sources share. Play stops the old sound, takes the device's session if it has none yet, then
 * starts the clip or, when Silent, a clock that stands in for it. The session records which source
 * owns the music stream; Stop, IsPlaying and ApplyVolume check that owner before touching the
 * stream, so a source that lost it can't disturb the new one.
 */
#include "engine/audio/detail/MixerLibrary.h"
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/AudioClipData.h"
#include "engine/audio/detail/MixerSession.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine {

// A template's sources are made while the game starts: the sound output opens when one first
// plays, not then (opening it loads the mixer library and its decoders).
AudioSource::AudioSource() : _onDevice(AudioDevice::HasCurrent()) {}

AudioSource::AudioSource(AudioDevice& device) : _onDevice(true) {
    TakeSession(device);
}

void AudioSource::TakeSession(AudioDevice& device) {
    _session = device.Session();
    _channel = _session->AllocateChannel();
    ApplyVolume();
}

AudioSource::~AudioSource() {
    // Stop comes before the channel is released: it halts the channel and clears this source as
    // music owner, a raw pointer that AudioDevice::IsMusicPlaying would otherwise follow after the
    // source is gone.
    Stop();
    if (_session) {
        _session->ReleaseChannel(_channel);
    }
}

void AudioSource::DeclareFields(FieldList<AudioSource>& fields) {
    fields.Add("_clip", &AudioSource::_clipResource)
        .Add("_volume", &AudioSource::_volume)
        .Add("_loop", &AudioSource::_loop);
}

void AudioSource::Created() {
    // The field list is bound to _volume itself, not to SetVolume, so a value from there is
    // brought into range here: 1.5 becomes 1.
    SetVolume(_volume);
    if (_clipResource) {
        SetClip(*_clipResource);
    }
}

void AudioSource::Deactivated() {
    Stop();
}

void AudioSource::SetClip(AudioClip clip) {
    // Clips are equal when they share the same data, so setting the current clip again doesn't
    // interrupt it. Play(clip) still restarts it, through the Stop in Play.
    if (clip == _clip) {
        return;
    }
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play(AudioClip clip) {
    SetClip(std::move(clip));
    Play();
}

void AudioSource::Play() {
    Stop();
    if (!_clip.IsValid()) {
        return;
    }
    // Made while a device existed: this source sounds on it (unless it went meanwhile).
    if (_session == nullptr && _onDevice && AudioDevice::HasCurrent()) {
        TakeSession(AudioDevice::Current());
    }
    if (Silent()) {
        _silentStart = Time::RealTime();
        // A clip of 2.5 seconds started at 10.0 counts as playing until 12.5. One of unknown
        // length, 0, never starts unless it loops.
        _silentPlaying = _loop || _clip.Length() > 0.0;
        return;
    }
    const auto& data = *_clip.Data();
    if (data.Music != nullptr) {
        // Mix_PlayMusic replaces whatever stream played, so its source no longer owns it.
        if (detail::MixerLibrary::Get().PlayMusic(data.Music, _loop ? -1 : 1) == 0) {
            _session->SetMusicOwner(this);
        }
    } else if (data.Chunk != nullptr) {
        // Here the count means extra repeats, so 0 plays once, whereas PlayMusic above counts
        // whole plays and takes 1. In both, -1 repeats without end; the last -1 sets no time
        // limit.
        detail::MixerLibrary::Get().PlayChannelTimed(_channel, data.Chunk, _loop ? -1 : 0, -1);
    }
    // Must follow SetMusicOwner, since ApplyVolume sets the stream's volume just for its owner;
    // otherwise the track would keep the level the last owner left.
    ApplyVolume();
}

void AudioSource::Stop() {
    _silentPlaying = false;
    if (Silent()) {
        // Until a session is taken _channel is -1, which SDL_mixer reads as all channels, so going
        // on would halt other sources' sounds.
        return;
    }
    if (OwnsMusic()) {
        detail::MixerLibrary::Get().HaltMusic();
        _session->SetMusicOwner(nullptr);
    }
    detail::MixerLibrary::Get().HaltChannel(_channel);
}

bool AudioSource::IsPlaying() const {
    if (Silent()) {
        return SilentClockPlaying();
    }
    if (_clip.IsSilent()) {
        return false;
    }
    if (_clip.Data()->Music != nullptr) {
        return OwnsMusic() && detail::MixerLibrary::Get().PlayingMusic() != 0;
    }
    return detail::MixerLibrary::Get().Playing(_channel) != 0;
}

bool AudioSource::SilentClockPlaying() const {
    return _silentPlaying && (_loop || Time::RealTime() - _silentStart < _clip.Length());
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because clamp would let it through, and ApplyVolume could not round it
    // to a level.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() const {
    if (Silent()) {
        return;
    }
    const int level = static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME));
    detail::MixerLibrary::Get().Volume(_channel, level);
    if (OwnsMusic()) {
        detail::MixerLibrary::Get().VolumeMusic(level);
    }
}

bool AudioSource::OwnsMusic() const {
    return _session && _session->MusicOwner() == this;
}

bool AudioSource::IsMuted() const {
    if (_session == nullptr && _onDevice && AudioDevice::HasCurrent()) {
        // Silent() is also true when no session has been taken yet, so the device is asked
        // instead.
        return AudioDevice::Current().IsMuted();
    }
    return Silent();
}

bool AudioSource::Silent() const {
    return !_session || _session->IsMuted();
}

}  // namespace tessera::engine
