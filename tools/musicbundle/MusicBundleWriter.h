#pragma once
// Packs music tracks into the bundle: a ZIP whose entries are the OGG files, stored uncompressed (they
// are compressed already) and named "01_name.ogg", "02_..." so that both the entry order and the name
// order give the playlist order.
#include <filesystem>
#include <string>
#include <vector>

namespace tessera::tools {

class MusicBundleWriter {
public:
    // The entry name for the track at position index (0-based): a two-digit number from 01 and the
    // file's own name without any number it already starts with.
    static std::string EntryName(std::size_t index, const std::filesystem::path& track);

    // Writes the bundle through a temporary file. Throws tessera::engine::Error naming the track or
    // the bundle when a track is missing or not an OGG file, or the bundle can't be written; the
    // previous bundle at that path is then left as it was.
    static void Pack(const std::vector<std::filesystem::path>& tracks, const std::filesystem::path& bundle);
};

}  // namespace tessera::tools
