/*
 * Finds SDL_mixer's functions by name in the shared library at run time and keeps them in one
 * process-wide object. Load, Failure and Get all go through State, whose static holds either the
 * library or the reason there is none, so loading is tried once and a failure is not retried. The
 * background load is only an early call of State on another thread; a caller that arrives
 * meanwhile waits for it to finish.
 */
#include "engine/audio/detail/MixerLibrary.h"

#include <SDL.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace tessera::engine::detail {

namespace {

#if defined(_WIN32)
constexpr const char* LibraryFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* LibraryFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* LibraryFile = "libSDL2_mixer-2.0.so.0";
#endif

// The background load's thread, joined when the process ends so that it never outlives the
// library state it fills.
struct BackgroundLoad {
    std::once_flag Started;
    std::thread Thread;
    ~BackgroundLoad() {
        if (Thread.joinable()) {
            Thread.join();
        }
    }
};

BackgroundLoad& Background() {
    static BackgroundLoad load;
    return load;
}

// Looks up one symbol and casts it to the type of the member it fills, so the signature comes from
// SDL_mixer's own header. The failure text is written only while empty, so it names the first
// missing function.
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
    // The &= doesn't short-circuit: each lookup runs even after one has failed, and one missing
    // function is enough to reject the library.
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
    all &= Bind(handle, "Mix_HookMusicFinished", HookMusicFinished, failure);
    all &= Bind(handle, "Mix_Playing", Playing, failure);
    all &= Bind(handle, "Mix_PlayingMusic", PlayingMusic, failure);
    all &= Bind(handle, "Mix_Volume", Volume, failure);
    all &= Bind(handle, "Mix_VolumeMusic", VolumeMusic, failure);
    return all;
}

// Once State has returned, either Library is set or Failure holds a message, not both.
struct MixerLibrary::Loaded {
    MixerLibrary* Library = nullptr;
    std::string Failure;
};

MixerLibrary::Loaded& MixerLibrary::State() {
    // Made once, by whichever thread asks first; the others wait for it (a function's static).
    static Loaded state = [] {
        Loaded loaded;
        // Kept for the whole run: the mixer's thread and clips use it until the process ends.
        void* handle = SDL_LoadObject(LibraryFile);
        if (handle == nullptr) {
            loaded.Failure = std::string("SDL_mixer could not be loaded: ") + SDL_GetError();
            return loaded;
        }
        // Static, so that the pointer kept in loaded.Library stays valid after this lambda
        // returns.
        static MixerLibrary library;
        if (!library.Resolve(handle, loaded.Failure)) {
            // The functions already bound point into the unloaded library from here on, but
            // Library stays null, so Load and Get never hand them out.
            SDL_UnloadObject(handle);
            return loaded;
        }
        loaded.Library = &library;
        return loaded;
    }();
    return state;
}

const MixerLibrary* MixerLibrary::Load() {
    return State().Library;
}

void MixerLibrary::LoadInBackground() {
    BackgroundLoad& load = Background();
    // Later calls start nothing; assigning over a thread that is still joinable would terminate
    // the process.
    std::call_once(load.Started, [&load] { load.Thread = std::thread([] { State(); }); });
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
