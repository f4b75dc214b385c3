#pragma once
// Opens a music bundle from bytes in memory and lists its clips in playlist order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera::tools {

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
    // The bytes of entry index; throws tessera::engine::Error if it can't be read whole.
    std::vector<std::uint8_t> Read(std::size_t index) const;

private:
    struct Archive;
    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<Archive> _archive;
    std::vector<Entry> _entries;
};

}  // namespace tessera::tools
