#pragma once
// One sound output of the game (the effects output, the music output, a voice), a component that
// templates place and configure: it plays one clip at a time. A source owns a mixer channel for
// samples; streamed clips play on the mixer's single music stream, which the source takes over
// from whichever source played music last. It stops when its object goes inactive.
//
// On a muted device (or made without any device) nothing sounds, but a source still reports its
// clip as playing for the clip's length in real time, so that a player waiting for the end of a
// clip behaves as it would with sound.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

class AudioDevice;

namespace detail {
class MixerSession;
}

class AudioSource : public Component {
public:
    // A source on the current audio device (taken when it first plays); muted when there is none.
    AudioSource();
    // A source on this device, which opens now.
    explicit AudioSource(AudioDevice& device);
    ~AudioSource() override;

    static void DeclareFields(FieldList<AudioSource>& fields);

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

    // Whether this source's device is muted (asking opens the device).
    bool IsMuted() const;

protected:
    void Created() override;
    void Deactivated() override;

private:
    void TakeSession(AudioDevice& device);
    void ApplyVolume() const;
    bool OwnsMusic() const;
    bool SilentClockPlaying() const;
    // Nothing sounds here: no session taken yet, or a muted one.
    bool Silent() const;

    // Made while an audio device existed: its session is taken at the first Play.
    bool _onDevice = false;
    std::shared_ptr<detail::MixerSession> _session;
    int _channel = -1;
    AudioClip _clip;
    // The clip a template names, kept so the resource cache counts this source as its user.
    ResourceHandle<AudioClip> _clipResource;
    float _volume = 1.0f;
    bool _loop = false;
    // Muted: when Play started (real time) and whether it is still meant to sound.
    double _silentStart = 0.0;
    bool _silentPlaying = false;
};

}  // namespace tessera::engine
