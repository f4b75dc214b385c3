#include "engine/audio/detail/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/detail/AlsaMessages.h"

namespace tessera::engine::detail {

namespace {
std::weak_ptr<MixerSession>& LiveSession() {
    static std::weak_ptr<MixerSession> session;
    return session;
}
constexpr int kInitialChannels = 16;
}  // namespace

MixerSession::MixerSession(const MixerOptions& options) {
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _failure = SDL_GetError();
        return;
    }
    _sdlAudio = true;
    // Only OGG is asked for; WAV needs no decoder library. A missing OGG decoder shows up as a
    // clear error when an OGG clip is loaded.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(options.Frequency, MIX_DEFAULT_FORMAT, options.Channels, options.ChunkSize,
                            nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        _failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudio = false;
        return;
    }
    _open = true;
    if (const char* driver = SDL_GetCurrentAudioDriver()) {
        _driver = driver;
    }
    Mix_AllocateChannels(kInitialChannels);
    _channelsInUse.assign(kInitialChannels, false);
}

MixerSession::~MixerSession() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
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
        Mix_AllocateChannels(grown);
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
    Mix_HaltChannel(channel);
    _channelsInUse[static_cast<std::size_t>(channel)] = false;
}

}  // namespace tessera::engine::detail
