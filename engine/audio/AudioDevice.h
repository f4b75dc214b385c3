#pragma once
// The game's sound output: opens the mixer once for the whole run, when the first clip, source or
// question needs it (not at start-up: opening a sound server, and loading the mixer library, cost
// a start milliseconds before anything sounds). A machine without a usable sound device runs the
// game muted: one warning goes to the log, and every clip and source then works as a silent
// no-op (sources report that nothing plays). Headless runs use SDL's dummy
// driver (SDL_AUDIODRIVER=dummy), which opens like a real device and plays into nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Event.h"

namespace tessera::engine {

class MainLoop;

namespace detail {
class MixerSession;
}

struct AudioDeviceOptions {
    int Frequency = 44100;
    int Channels = 2;
    // Samples per mixing buffer: smaller is lower latency, larger is safer against underruns.
    int ChunkSize = 2048;
};

class AudioDevice {
public:
    explicit AudioDevice(AudioDeviceOptions options = {});
    // A device that asks the loop for a frame when a music track ends, so that the music
    // output's per-frame rule (the next track) runs then, however long the game has rested.
    // Playing music needs no frames otherwise.
    explicit AudioDevice(MainLoop& loop, AudioDeviceOptions options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device of the running game. Throws when there is none.
    static AudioDevice& Current();
    static bool HasCurrent();

    bool IsMuted() const;
    // Only when the process ends right after the device goes: sounds stop at once, but the
    // system, not the device, closes the sound output (closing it takes SDL a buffer's time or
    // more, a noticeable delay when quitting).
    void LeaveOpenAtExit();
    // Whether a source is playing music on the mixer's music stream.
    bool IsMusicPlaying() const;
    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty when muted.
    const std::string& DriverName() const;

    // Opens the mixer on first use.
    const std::shared_ptr<detail::MixerSession>& Session() const;
    bool IsOpen() const { return _session != nullptr; }

    // Begins loading the mixer library on a thread of its own, so that the first sound, or the
    // first clip, need not wait for it.
    static void LoadLibraryInBackground();

private:
    AudioDeviceOptions _options;
    mutable std::shared_ptr<detail::MixerSession> _session;
    MainLoop* _loop = nullptr;
    Subscription _demand = 0;
    Subscription _frameBegins = 0;
    // The music stream's ends counted when the last frame began: any later one asks for a frame.
    std::uint64_t _musicEndsSeen = 0;
};

}  // namespace tessera::engine
