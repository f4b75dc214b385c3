/*
 * Opens a ZIP archive held in memory through libzip, lists its entries once in the constructor,
 * and unpacks them by index on request. The archive handle reads straight from _bytes for the
 * reader's whole life, so those bytes must not change or move. Read takes no lock, so callers on
 * several threads must take turns.
 */
#include "engine/audio/MusicBundleReader.h"

#include <zip.h>

#include <fstream>
#include <iterator>

#include "engine/runtime/Errors.h"

namespace tessera::engine {

struct MusicBundleReader::Archive {
    zip_t* Handle = nullptr;
    ~Archive() {
        if (Handle != nullptr) {
            // Closes the archive without writing anything back, and frees the source it took over
            // when it was opened.
            zip_discard(Handle);
        }
    }
};

MusicBundleReader::MusicBundleReader(std::vector<std::uint8_t> bytes)
    : _bytes(std::move(bytes)), _archive(std::make_unique<Archive>()) {
    // libzip takes zero bytes for an empty archive; for us that is a failed download.
    if (_bytes.empty()) {
        throw Error("not a music bundle: no bytes");
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays with _bytes. That member is declared
    // before _archive and so destroyed after it, once the handle is closed.
    zip_source_t* source = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &error);
    if (source != nullptr) {
        _archive->Handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (_archive->Handle == nullptr) {
            // A successful open takes over the source; after a failed one it is still ours to
            // free.
            zip_source_free(source);
        }
    }
    if (_archive->Handle == nullptr) {
        // Copied into a string before zip_error_fini, which may free the text.
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Error("not a music bundle: " + reason);
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(_archive->Handle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(_archive->Handle, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            throw Error("damaged music bundle: " + std::string(zip_strerror(_archive->Handle)));
        }
        _entries.push_back({stat.name, stat.size});
    }
    if (_entries.empty()) {
        throw Error("not a music bundle: it holds no clips");
    }
}

// Defined here because destroying the unique_ptr needs the full Archive type, which the header
// only declares.
MusicBundleReader::~MusicBundleReader() = default;

MusicBundleReader MusicBundleReader::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Error(path + ": can't open the bundle");
    }
    return MusicBundleReader(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

std::vector<std::uint8_t> MusicBundleReader::Read(std::size_t index) const {
    if (index >= _entries.size()) {
        throw ArgumentOutOfRangeError("index", std::to_string(index), "No such entry in the bundle.");
    }
    zip_file_t* file = zip_fopen_index(_archive->Handle, index, 0);
    if (file == nullptr) {
        throw Error(_entries[index].Name + ": " + zip_strerror(_archive->Handle));
    }
    std::vector<std::uint8_t> data(_entries[index].Size);
    const zip_int64_t read = zip_fread(file, data.data(), data.size());
    // libzip compares the checksum only when a read reaches the end of the entry, so read once
    // more: it must find the end, or fail when the entry's bytes were changed.
    std::uint8_t beyond = 0;
    const zip_int64_t extra = read < 0 ? 0 : zip_fread(file, &beyond, 1);
    // The text belongs to the open file, so it is copied before zip_fclose.
    const std::string reason = read < 0 || extra < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    // For an entry listed with 1000 bytes, only a read of 1000 followed by a clean end passes. A
    // read of 990 fails on size, and one byte beyond the 1000 makes extra 1 and fails too.
    if (read < 0 || extra != 0 || static_cast<std::uint64_t>(read) != data.size()) {
        throw Error(_entries[index].Name + ": damaged entry " + reason);
    }
    return data;
}

void MusicBundleReader::Verify() const {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // The result is dropped at once, so one unpacked entry at a time is in memory; the first
        // damaged one ends the loop by throwing.
        Read(i);
    }
}

}  // namespace tessera::engine
