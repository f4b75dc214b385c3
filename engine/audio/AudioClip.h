#pragma once
// A sound the game can play: either a sample decoded whole into memory (effects, short voices) or
// a stream decoded while it plays from encoded bytes kept in memory (music). Clips come from
// resources (OGG or WAV, by path without extension) or from bytes, e.g. a downloaded bundle.
// Copies share one clip. On a muted device (or made when there is no device, as when a tool or a
// test copies a template) a clip keeps only its name and the length its headers give, and plays
// as silence for that long; its bytes are not decoded, so damage goes unnoticed
// there. Templates and configuration assets name clips as resources (ResourceHandle<AudioClip>,
// loaded once through the ResourceCache).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Task.h"

namespace tessera::engine {

namespace detail {
class AudioClipData;
}

enum class AudioClipKind {
    Sample,  // decoded whole when loaded; many may play at once
    Stream,  // decoded while playing; the mixer plays one stream at a time
};

class AudioClip {
public:
    // The empty clip: plays nothing.
    AudioClip() = default;

    // A clip from resources, "Sounds/Click" being Sounds/Click.ogg or .wav. A missing resource is
    // an AssetNotFoundError; bytes that don't decode are an Error naming the resource.
    static AudioClip Load(std::string_view path, AudioClipKind kind = AudioClipKind::Sample);
    // The resource cache's loader: a sample clip (effects, voices, short tracks are decoded whole;
    // a long track decoded whole costs about 10 MB a minute), or null when there is no such
    // resource. Bytes that don't decode are an Error naming the resource.
    static std::unique_ptr<AudioClip> LoadResource(std::string_view path);
    // A clip from encoded OGG or WAV bytes; name is used in messages.
    static AudioClip FromBytes(std::string name, std::vector<unsigned char> bytes,
                               AudioClipKind kind = AudioClipKind::Sample);
    // Load in the background: the file is read on a worker and the clip is made on the main thread
    // in the frame after (decoding is not done off the main thread: the mixer's decoders and
    // format conversion are not documented as safe there).
    static Task<AudioClip> LoadAsync(std::string path, AudioClipKind kind = AudioClipKind::Sample);

    bool IsValid() const { return _data != nullptr; }
    const std::string& Name() const;
    AudioClipKind Kind() const;
    // True when the clip has nothing to play (a muted device).
    bool IsSilent() const;
    // Length in seconds: decoded, or on a muted device read from the headers; 0 when unknown.
    double Length() const;

    friend bool operator==(const AudioClip&, const AudioClip&) = default;

    const std::shared_ptr<detail::AudioClipData>& Data() const { return _data; }

private:
    explicit AudioClip(std::shared_ptr<detail::AudioClipData> data) : _data(std::move(data)) {}

    std::shared_ptr<detail::AudioClipData> _data;
};

}  // namespace tessera::engine
