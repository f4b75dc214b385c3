#pragma once
// One sound output of the game (the effects output, the music output, a voice): plays one clip
// at a time. A source owns a mixer channel for samples; streamed clips play on the mixer's single
// music stream, which the source takes over from whichever source played music last. On a muted
// device every call is a silent no-op and IsPlaying is always false.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace tessera::engine {

class AudioDevice;

namespace detail {
class MixerSession;
}

class AudioSource {
public:
    // A source on the current audio device.
    AudioSource();
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Changing the clip stops what plays.
    void SetClip(AudioClip clip);
    const AudioClip& Clip() const { return _clip; }

    // Plays the clip from its start, cutting off whatever this source was playing.
    void Play();
    void Play(AudioClip clip);
    void Stop();
    // True from Play until the clip ends (never, when looping) or Stop.
    bool IsPlaying() const;

    // 0 (silent, still playing) to 1; applies at once, also to a clip that is playing.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }

    bool IsMuted() const;

private:
    void ApplyVolume() const;
    bool OwnsMusic() const;

    std::shared_ptr<detail::MixerSession> _session;
    int _channel = -1;
    AudioClip _clip;
    float _volume = 1.0f;
    bool _loop = false;
};

}  // namespace tessera::engine
