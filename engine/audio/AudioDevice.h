#pragma once
// The game's sound output: opens the mixer once for the whole run. A machine without a usable
// sound device runs the game muted: one warning goes to the log, and every clip and source then
// works as a silent no-op (sources report that nothing plays). Headless runs use SDL's dummy
// driver (SDL_AUDIODRIVER=dummy), which opens like a real device and plays into nothing.
#include <memory>
#include <string>

namespace tessera::engine {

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
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device of the running game. Throws when there is none.
    static AudioDevice& Current();
    static bool HasCurrent();

    bool IsMuted() const;
    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty when muted.
    const std::string& DriverName() const;

    const std::shared_ptr<detail::MixerSession>& Session() const { return _session; }

private:
    std::shared_ptr<detail::MixerSession> _session;
};

}  // namespace tessera::engine
