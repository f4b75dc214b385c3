#pragma once
// The mixer objects behind an AudioClip. Device code only.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/detail/MixerLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/MixerSession.h"

namespace tessera::engine::detail {

class AudioClipData {
public:
    AudioClipData(std::shared_ptr<MixerSession> session, std::string name, AudioClipKind kind)
        : Session(std::move(session)), Name(std::move(name)), Kind(kind) {}
    ~AudioClipData() {
        // Freeing halts the clip wherever it plays; the session is still open, as we hold it.
        if (Chunk != nullptr) {
            MixerLibrary::Get().FreeChunk(Chunk);
        }
        if (Music != nullptr) {
            MixerLibrary::Get().FreeMusic(Music);
        }
    }
    AudioClipData(const AudioClipData&) = delete;
    // Made on a muted device, or with no device at all: nothing was decoded.
    bool IsMuted() const { return !Session || Session->IsMuted(); }
    AudioClipData& operator=(const AudioClipData&) = delete;

    // Declared first so it is released last; none when the clip was made without a device.
    std::shared_ptr<MixerSession> Session;
    std::string Name;
    AudioClipKind Kind;
    Mix_Chunk* Chunk = nullptr;
    // A stream reads these bytes while it plays, so they live as long as the music.
    std::vector<unsigned char> EncodedBytes;
    Mix_Music* Music = nullptr;
    // On a muted device, the length the encoded bytes' headers give (nothing is decoded there).
    double SilentLength = 0.0;
};

}  // namespace tessera::engine::detail
