#include "engine/audio/detail/MixerLibrary.h"
#include "engine/audio/detail/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

#include "engine/audio/detail/AlsaMessages.h"
#include "engine/runtime/Window.h"

namespace tessera::engine::detail {

namespace {
std::weak_ptr<MixerSession>& LiveSession() {
    static std::weak_ptr<MixerSession> session;
    return session;
}
constexpr int kInitialChannels = 16;

std::atomic<std::uint64_t> g_musicEnds{0};

// On the mixer's thread, with its lock held: no mixer call here, only the count and the wake.
void OnMusicFinished() {
    g_musicEnds.fetch_add(1);
    Window::WakeFromAnyThread();
}
}  // namespace

std::uint64_t MixerSession::MusicEnds() {
    return g_musicEnds.load();
}

MixerSession::MixerSession(const MixerOptions& options) {
    const MixerLibrary* mixer = MixerLibrary::Load();
    if (mixer == nullptr) {
        _failure = MixerLibrary::Failure();
        return;
    }
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _failure = SDL_GetError();
        return;
    }
    _sdlAudio = true;
    // Only OGG is asked for; WAV needs no decoder library. A missing OGG decoder shows up as a
    // clear error when an OGG clip is loaded.
    mixer->Init(MIX_INIT_OGG);
    if (mixer->OpenAudioDevice(options.Frequency, MIX_DEFAULT_FORMAT, options.Channels, options.ChunkSize,
                               nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        _failure = SDL_GetError();
        mixer->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudio = false;
        return;
    }
    _open = true;
    if (const char* driver = SDL_GetCurrentAudioDriver()) {
        _driver = driver;
    }
    mixer->AllocateChannels(kInitialChannels);
    _channelsInUse.assign(kInitialChannels, false);
    mixer->HookMusicFinished(&OnMusicFinished);
}

MixerSession::~MixerSession() {
    if (_open) {
        const MixerLibrary& mixer = MixerLibrary::Get();
        mixer.HookMusicFinished(nullptr);
        mixer.HaltChannel(-1);
        mixer.HaltMusic();
        if (_leaveOpenAtExit) {
            // Halted, the mixer only mixes silence from its own state, which lives until the
            // process is gone: nothing of ours is touched after this.
            return;
        }
        mixer.CloseAudio();
        mixer.Quit();
    }
    if (_sdlAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<MixerSession> MixerSession::Live() {
    return LiveSession().lock();
}

std::shared_ptr<MixerSession> MixerSession::OpenOrShare(const MixerOptions& options) {
    if (auto live = Live()) {
        return live;
    }
    auto session = std::make_shared<MixerSession>(options);
    LiveSession() = session;
    return session;
}

int MixerSession::AllocateChannel() {
    if (!_open) {
        return -1;
    }
    auto free = std::find(_channelsInUse.begin(), _channelsInUse.end(), false);
    if (free == _channelsInUse.end()) {
        // Growing keeps the channels that play; only shrinking would stop them.
        const auto grown = static_cast<int>(_channelsInUse.size()) * 2;
        MixerLibrary::Get().AllocateChannels(grown);
        const auto used = _channelsInUse.size();
        _channelsInUse.resize(static_cast<std::size_t>(grown), false);
        free = _channelsInUse.begin() + static_cast<std::ptrdiff_t>(used);
    }
    *free = true;
    return static_cast<int>(free - _channelsInUse.begin());
}

void MixerSession::ReleaseChannel(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channelsInUse.size()) {
        return;
    }
    MixerLibrary::Get().HaltChannel(channel);
    _channelsInUse[static_cast<std::size_t>(channel)] = false;
}

}  // namespace tessera::engine::detail
