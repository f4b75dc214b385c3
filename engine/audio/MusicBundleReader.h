#pragma once
// Reads the music bundle format from bytes in memory: a ZIP archive whose entries are the music
// clips (OGG), stored in playlist order. Used by the game to open the downloaded bundle and by the
// packer tool to list one. Needs no audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera::engine {

class MusicBundleReader {
public:
    struct Entry {
        std::string Name;
        std::uint64_t Size = 0;
    };

    // Throws tessera::engine::Error when the bytes are not a ZIP archive or it holds no clips.
    explicit MusicBundleReader(std::vector<std::uint8_t> bytes);
    ~MusicBundleReader();
    MusicBundleReader(const MusicBundleReader&) = delete;
    MusicBundleReader& operator=(const MusicBundleReader&) = delete;

    static MusicBundleReader FromFile(const std::string& path);

    // In the archive's order, which the packer makes the playlist order.
    const std::vector<Entry>& Entries() const { return _entries; }
    // The bytes of entry index, checked against the archive's checksum; throws
    // tessera::engine::Error if it can't be read whole.
    std::vector<std::uint8_t> Read(std::size_t index) const;
    // Reads every entry once, so that damage anywhere in the clips is found now rather than when
    // the clip is due to play. Throws like Read.
    void Verify() const;

    // The whole archive as it was opened.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    struct Archive;
    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<Archive> _archive;
    std::vector<Entry> _entries;
};

}  // namespace tessera::engine
