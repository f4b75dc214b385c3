#include "engine/audio/detail/MixerLibrary.h"

#include <SDL.h>

#include <stdexcept>

namespace tessera::engine::detail {

namespace {

#if defined(_WIN32)
constexpr const char* LibraryFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* LibraryFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* LibraryFile = "libSDL2_mixer-2.0.so.0";
#endif

struct Loaded {
    MixerLibrary* Library = nullptr;
    std::string Failure;
    bool Tried = false;
};

Loaded& State() {
    static Loaded state;
    return state;
}

template <class Function>
bool Bind(void* handle, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (function == nullptr && failure.empty()) {
        failure = std::string(LibraryFile) + " has no " + name;
    }
    return function != nullptr;
}

}  // namespace

bool MixerLibrary::Resolve(void* handle, std::string& failure) {
    bool all = true;
    all &= Bind(handle, "Mix_Init", Init, failure);
    all &= Bind(handle, "Mix_Quit", Quit, failure);
    all &= Bind(handle, "Mix_OpenAudioDevice", OpenAudioDevice, failure);
    all &= Bind(handle, "Mix_CloseAudio", CloseAudio, failure);
    all &= Bind(handle, "Mix_AllocateChannels", AllocateChannels, failure);
    all &= Bind(handle, "Mix_QuerySpec", QuerySpec, failure);
    all &= Bind(handle, "Mix_LoadWAV_RW", LoadWAV_RW, failure);
    all &= Bind(handle, "Mix_LoadMUS_RW", LoadMUS_RW, failure);
    all &= Bind(handle, "Mix_FreeChunk", FreeChunk, failure);
    all &= Bind(handle, "Mix_FreeMusic", FreeMusic, failure);
    all &= Bind(handle, "Mix_MusicDuration", MusicDuration, failure);
    all &= Bind(handle, "Mix_PlayChannelTimed", PlayChannelTimed, failure);
    all &= Bind(handle, "Mix_PlayMusic", PlayMusic, failure);
    all &= Bind(handle, "Mix_HaltChannel", HaltChannel, failure);
    all &= Bind(handle, "Mix_HaltMusic", HaltMusic, failure);
    all &= Bind(handle, "Mix_Playing", Playing, failure);
    all &= Bind(handle, "Mix_PlayingMusic", PlayingMusic, failure);
    all &= Bind(handle, "Mix_Volume", Volume, failure);
    all &= Bind(handle, "Mix_VolumeMusic", VolumeMusic, failure);
    return all;
}

const MixerLibrary* MixerLibrary::Load() {
    Loaded& state = State();
    if (state.Tried) {
        return state.Library;
    }
    state.Tried = true;
    // Kept for the whole run: the mixer's thread and clips use it until the process ends.
    void* handle = SDL_LoadObject(LibraryFile);
    if (handle == nullptr) {
        state.Failure = std::string("SDL_mixer could not be loaded: ") + SDL_GetError();
        return nullptr;
    }
    static MixerLibrary library;
    if (!library.Resolve(handle, state.Failure)) {
        SDL_UnloadObject(handle);
        return nullptr;
    }
    state.Library = &library;
    return state.Library;
}

const std::string& MixerLibrary::Failure() {
    return State().Failure;
}

const MixerLibrary& MixerLibrary::Get() {
    if (State().Library == nullptr) {
        throw std::logic_error("MixerLibrary::Get(): SDL_mixer is not loaded");
    }
    return *State().Library;
}

}  // namespace tessera::engine::detail
