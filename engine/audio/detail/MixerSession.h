#pragma once
// The opened mixer, shared by the device, its clips and its sources: it closes only when the last
// of them is gone, so a clip or source that outlives the device never frees into a closed mixer.
// A muted session never opened anything.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera::engine {
class AudioSource;
}

namespace tessera::engine::detail {

struct MixerOptions {
    int Frequency = 44100;
    int Channels = 2;
    int ChunkSize = 2048;
};

class MixerSession {
public:
    // Opens the mixer; when that fails the session is muted and Failure() says why.
    explicit MixerSession(const MixerOptions& options);
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    // The live session, if any (one mixer per process).
    static std::shared_ptr<MixerSession> Live();
    static std::shared_ptr<MixerSession> OpenOrShare(const MixerOptions& options);

    bool IsMuted() const { return !_open; }
    // The process ends right after this session: stop every sound now, and leave the device for
    // the system to close (SDL takes a buffer's time or more to close it).
    void LeaveOpenAtExit() { _leaveOpenAtExit = true; }
    const std::string& Failure() const { return _failure; }
    const std::string& DriverName() const { return _driver; }

    // A mixer channel for one source's own use; -1 when muted.
    int AllocateChannel();
    void ReleaseChannel(int channel);

    // How many times the music stream has ended (played out or halted) in this process. The mixer
    // counts it on its own thread and wakes a resting frame loop (Window::WakeFromAnyThread).
    static std::uint64_t MusicEnds();

    // The one music stream of the mixer belongs to the source that last played music on it.
    AudioSource* MusicOwner() const { return _musicOwner; }
    void SetMusicOwner(AudioSource* owner) { _musicOwner = owner; }

private:
    bool _open = false;
    bool _sdlAudio = false;
    bool _leaveOpenAtExit = false;
    std::string _failure;
    std::string _driver;
    std::vector<bool> _channelsInUse;
    AudioSource* _musicOwner = nullptr;
};

}  // namespace tessera::engine::detail
