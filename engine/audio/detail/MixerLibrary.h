#pragma once
// SDL_mixer, loaded when the game first opens its sound output rather than when the process
// starts: it brings some thirty libraries of its own (decoders, sound servers, a synthesiser) whose
// loading would cost every start a few milliseconds before the first frame, sound or not. The
// functions are SDL_mixer's own, under their names without "Mix_". Device code only.
#include <SDL_mixer.h>

#include <string>

namespace tessera::engine::detail {

class MixerLibrary {
public:
    // Loads the library once (waiting for a load begun in the background, if any); null when it
    // can't, with Failure() saying why.
    static const MixerLibrary* Load();
    // Begins loading it on a thread of its own, so that the first sound need not wait for it.
    static void LoadInBackground();
    static const std::string& Failure();
    // The loaded library; only where a session is open (so Load() succeeded).
    static const MixerLibrary& Get();

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_HookMusicFinished) HookMusicFinished = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;

private:
    struct Loaded;
    static Loaded& State();
    MixerLibrary() = default;
    bool Resolve(void* handle, std::string& failure);
};

}  // namespace tessera::engine::detail
