/*
 * Turns the entries of a music archive into streamed clips. Open checks every entry before a
 * bundle exists; after that, reads go through ReadEntry, whose lock lets a worker and the main
 * thread share the reader. Entries and _clipNames run in parallel, so one index serves both.
 */
#include "engine/audio/MusicBundle.h"

#include <filesystem>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::engine {

std::unique_ptr<MusicBundle> MusicBundle::Open(std::vector<std::uint8_t> bytes) {
    auto reader = std::make_unique<MusicBundleReader>(std::move(bytes));
    reader->Verify();
    return std::make_unique<MusicBundle>(std::move(reader));
}

MusicBundle::MusicBundle(std::unique_ptr<MusicBundleReader> reader) : _reader(std::move(reader)) {
    if (!_reader) {
        throw MissingArgumentError("MusicBundle::MusicBundle(): no reader");
    }
    for (const auto& entry : _reader->Entries()) {
        // Just the last extension goes: "01_calm.ogg" becomes "01_calm", and "a.b.ogg" becomes
        // "a.b".
        _clipNames.push_back(std::filesystem::path(entry.Name).replace_extension().string());
    }
}

std::vector<std::uint8_t> MusicBundle::ReadEntry(std::size_t index) const {
    std::lock_guard lock(_readMutex);
    return _reader->Read(index);
}

AudioClip MusicBundle::LoadClip(std::size_t index) const {
    // Reading first also checks the index: a bad one throws in Read before _clipNames is indexed
    // with it.
    std::vector<std::uint8_t> bytes = ReadEntry(index);
    return AudioClip::FromBytes(_clipNames[index], std::vector<unsigned char>(bytes.begin(), bytes.end()),
                                AudioClipKind::Stream);
}

Task<std::vector<AudioClip>> MusicBundle::LoadAllClipsAsync() const {
    // A named local, not a temporary inside co_await (g++ 12 would destroy it twice).
    auto job = [this] {
        std::vector<std::vector<std::uint8_t>> entries;
        for (std::size_t i = 0; i < ClipCount(); ++i) {
            // The lock is taken anew for each entry, so a LoadClip on the main thread need not
            // wait for the whole archive.
            entries.push_back(ReadEntry(i));
        }
        return entries;
    };
    std::vector<std::vector<std::uint8_t>> entries = co_await WorkerPool::Current().RunAsync(std::move(job));
    std::vector<AudioClip> clips;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            clips.push_back(AudioClip::FromBytes(
                _clipNames[i], std::vector<unsigned char>(entries[i].begin(), entries[i].end()),
                AudioClipKind::Stream));
        } catch (const Error& error) {
            // Leaving a clip out shifts those after it: if the second of three fails, result 1 is
            // the third entry. Match clips by Name, not by index into ClipNames.
            Log::Error("Music bundle: clip " + _clipNames[i] + " left out: " + error.what());
        }
    }
    co_return clips;
}

}  // namespace tessera::engine
