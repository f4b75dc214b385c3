#pragma once
// An opened music bundle: the clips of a downloaded archive in playlist order, made into streamed
// audio clips on request. The bundle keeps the archive's bytes for as long as it lives; the game
// opens one for the whole run.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicBundleReader.h"
#include "engine/runtime/Task.h"

namespace tessera::engine {

class MusicBundle {
public:
    // Opens the bytes and reads every clip once to check it. Throws Error when the bytes are not a
    // bundle or any clip in it is damaged. Needs no audio device, so it may run on a worker.
    static std::unique_ptr<MusicBundle> Open(std::vector<std::uint8_t> bytes);

    explicit MusicBundle(std::unique_ptr<MusicBundleReader> reader);
    MusicBundle(const MusicBundle&) = delete;
    MusicBundle& operator=(const MusicBundle&) = delete;

    std::size_t ClipCount() const { return _reader->Entries().size(); }
    // The clips' names in playlist order: the entry names without their extension ("01_calm").
    const std::vector<std::string>& ClipNames() const { return _clipNames; }
    // The archive's bytes (what the cache holds).
    const std::vector<std::uint8_t>& Bytes() const { return _reader->Bytes(); }

    // A streamed clip of entry index, named after it. Main thread (it needs the audio device);
    // throws Error when the clip doesn't decode.
    AudioClip LoadClip(std::size_t index) const;
    // Every clip in playlist order: the entries are read on a worker, the clips made on the main
    // thread in a later frame. A clip that doesn't decode is left out with an error naming it, so
    // one bad track does not cost the others. The bundle must outlive the task (the game keeps it
    // for the whole run).
    Task<std::vector<AudioClip>> LoadAllClipsAsync() const;

private:
    std::vector<std::uint8_t> ReadEntry(std::size_t index) const;

    // libzip allows one reader of an archive at a time; workers and the main thread take turns.
    mutable std::mutex _readMutex;
    std::unique_ptr<MusicBundleReader> _reader;
    std::vector<std::string> _clipNames;
};

}  // namespace tessera::engine
