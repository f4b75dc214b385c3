/*
 * Turns resource files or encoded bytes into clips that share one AudioClipData, and answers
 * questions about them. Load, LoadResource and LoadAsync find and read a file, then meet in
 * FromBytes, which goes one of three ways: on a muted session it keeps just a length, for a sample
 * it decodes the whole sound, and for a stream it keeps the encoded bytes and opens the music over
 * them. The queries look at what was set there and also accept a clip with no data.
 */
#include "engine/audio/detail/MixerLibrary.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/AudioClipData.h"
#include "engine/audio/detail/ClipLength.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::engine {

namespace {
const std::vector<std::string> kExtensions{".ogg", ".wav"};
constexpr std::size_t kShortestSound = 44;

// None without a device: the clip is then made as on a muted device.
std::shared_ptr<detail::MixerSession> CurrentSession() {
    return AudioDevice::HasCurrent() ? AudioDevice::Current().Session() : nullptr;
}

// Puts SDL's last error text in the message, so call it right after the failing call, before
// another SDL call can replace that text.
[[noreturn]] void FailDecode(const std::string& name) {
    throw Error("Can't decode audio clip \"" + name + "\": " + SDL_GetError());
}

// Wraps the bytes without copying them, so the vector must outlive the returned reader. The caller
// has to see that the reader is closed; FromBytes leaves that to the mixer with freesrc 1.
SDL_RWops* ReadOnlyMemory(const std::vector<unsigned char>& bytes, const std::string& name) {
    if (bytes.empty()) {
        throw Error("Can't decode audio clip \"" + name + "\": it is empty");
    }
    // Shorter than a WAV header, so no sound; the mixer leaks a little on some such scraps.
    if (bytes.size() < kShortestSound) {
        throw Error("Can't decode audio clip \"" + name + "\": " + std::to_string(bytes.size()) +
                    " bytes are too few to be a sound");
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw Error("Can't decode audio clip \"" + name + "\": it is too large");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        FailDecode(name);
    }
    return rw;
}

std::filesystem::path FindClip(std::string_view path) {
    auto file = Resources::Find(path, kExtensions);
    if (!file) {
        throw AssetNotFoundError("Audio clip not found: " + std::string(path));
    }
    return *file;
}

std::vector<unsigned char> ReadClip(const std::filesystem::path& file, const std::string& name) {
    auto text = ReadFile(file);
    if (!text) {
        throw Error("Can't read audio clip \"" + name + "\" from " + file.string());
    }
    return std::vector<unsigned char>(text->begin(), text->end());
}
}  // namespace

AudioClip AudioClip::Load(std::string_view path, AudioClipKind kind) {
    const std::string name(path);
    return FromBytes(name, ReadClip(FindClip(path), name), kind);
}

AudioClip AudioClip::FromBytes(std::string name, std::vector<unsigned char> bytes, AudioClipKind kind) {
    auto data = std::make_shared<detail::AudioClipData>(CurrentSession(), std::move(name), kind);
    // The muted path returns with Chunk and Music both null, which is what IsSilent tests. Headers
    // that give no length count as 0 seconds.
    if (data->IsMuted()) {
        data->SilentLength = detail::ReadClipLength(bytes).value_or(0.0);
        return AudioClip(std::move(data));
    }
    if (kind == AudioClipKind::Sample) {
        // The chunk is a decoded copy; the encoded bytes go when this call ends.
        SDL_RWops* rw = ReadOnlyMemory(bytes, data->Name);
        data->Chunk = detail::MixerLibrary::Get().LoadWAV_RW(rw, 1);
        if (data->Chunk == nullptr) {
            FailDecode(data->Name);
        }
    } else {
        // The bytes move into data before the reader is made, because the stream goes on reading
        // them while it plays and the parameter is gone after this call.
        data->EncodedBytes = std::move(bytes);
        // freesrc = 1: the music closes its reader when it is freed, before the bytes go.
        SDL_RWops* rw = ReadOnlyMemory(data->EncodedBytes, data->Name);
        data->Music = detail::MixerLibrary::Get().LoadMUS_RW(rw, 1);
        if (data->Music == nullptr) {
            FailDecode(data->Name);
        }
    }
    return AudioClip(std::move(data));
}

std::unique_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    // Looks the file up itself instead of through FindClip, which throws where this loader has to
    // return null.
    const auto file = Resources::Find(path, kExtensions);
    if (!file) {
        return nullptr;
    }
    const std::string name(path);
    return std::make_unique<AudioClip>(FromBytes(name, ReadClip(*file, name), AudioClipKind::Sample));
}

Task<AudioClip> AudioClip::LoadAsync(std::string path, AudioClipKind kind) {
    // The job is a named local, not a temporary inside the co_await expression: g++ 12 destroys
    // such a temporary twice when it owns memory (its captured strings).
    auto job = [file = FindClip(path), name = std::string(path)] { return ReadClip(file, name); };
    // The lookup was done when the job was built, so a missing file is reported before the worker
    // is asked. The job holds its own copy of the name, which leaves path free to be moved
    // afterwards.
    std::vector<unsigned char> bytes = co_await WorkerPool::Current().RunAsync(std::move(job));
    co_return FromBytes(std::move(path), std::move(bytes), kind);
}

const std::string& AudioClip::Name() const {
    static const std::string empty;
    return _data ? _data->Name : empty;
}

AudioClipKind AudioClip::Kind() const {
    return _data ? _data->Kind : AudioClipKind::Sample;
}

bool AudioClip::IsSilent() const {
    return !_data || (_data->Chunk == nullptr && _data->Music == nullptr);
}

double AudioClip::Length() const {
    if (!_data) {
        return 0.0;
    }
    if (_data->IsMuted()) {
        return _data->SilentLength;
    }
    if (_data->Music != nullptr) {
        const double length = detail::MixerLibrary::Get().MusicDuration(_data->Music);
        // The mixer answers with a negative number when it can't tell the duration; that becomes
        // 0, the value for unknown.
        return length > 0.0 ? length : 0.0;
    }
    if (_data->Chunk == nullptr) {
        return 0.0;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (detail::MixerLibrary::Get().QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return 0.0;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    // Loading converted the chunk to the output format, so the device's figures apply, not the
    // file's. With 16-bit stereo at 44100 Hz, 352800 bytes / (2 * 2) / 44100 gives 2 seconds.
    return static_cast<double>(_data->Chunk->alen) / (bytesPerSample * channels) / frequency;
}

}  // namespace tessera::engine
