#pragma once
// Music bundles made on the spot: a ZIP of named entries in the given order, as bytes, and the
// game's own short OGG clips to fill them with.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScratchDirectory.h"

namespace tessera::engine::testing {

using BundleEntries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// resources/Sounds/<name>.ogg of the game, a real OGG Vorbis clip.
inline std::vector<std::uint8_t> GameOgg(const std::string& name) {
    return ReadFileBytes(std::filesystem::path(TESSERA_SOURCE_DIR) / "resources" / "Sounds" /
                         (name + ".ogg"));
}

// Entries stored uncompressed, as the packer stores them, so that their bytes sit in the archive as is.
inline std::vector<std::uint8_t> BundleBytes(const BundleEntries& entries) {
    const tests::ScratchDirectory scratch("bundle");
    const std::filesystem::path file = scratch.File("bundle.zip");
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("BundleBytes: can't create " + file.string());
    }
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (source == nullptr || index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
            zip_discard(archive);
            throw std::runtime_error("BundleBytes: can't add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("BundleBytes: can't write " + file.string());
    }
    return ReadFileBytes(file);
}

// The bundle the tests play with: two real clips in an order unlike their names' order.
inline std::vector<std::uint8_t> TwoClipBundle() {
    return BundleBytes({{"01_voice.ogg", GameOgg("Voice01")}, {"02_click.ogg", GameOgg("Click")}});
}

}  // namespace tessera::engine::testing
