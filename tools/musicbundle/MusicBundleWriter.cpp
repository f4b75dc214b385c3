/*
 * Builds the bundle beside its target, so that a failed run doesn't leave a half-written file
 * under the final name. Pack checks the number of tracks and the opening bytes of each, fills an
 * archive at the target path plus ".part", and renames it only once libzip has closed it.
 * EntryName gives each position its numbered name.
 */
#include "tools/musicbundle/MusicBundleWriter.h"

#include <zip.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "engine/runtime/Errors.h"

namespace tessera::tools {
namespace fs = std::filesystem;

namespace {

void CheckIsOgg(const fs::path& track) {
    std::ifstream in(track, std::ios::binary);
    if (!in) {
        throw engine::Error(track.string() + ": can't open the track");
    }
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    if (!in || std::string(magic.data(), magic.size()) != "OggS") {
        throw engine::Error(track.string() + ": not an OGG file");
    }
}

std::string ZipReason(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

}  // namespace

std::string MusicBundleWriter::EntryName(std::size_t index, const fs::path& track) {
    std::string stem = track.stem().string();
    // "03_calm" packed first becomes "01_calm", not "01_03_calm".
    std::size_t digits = 0;
    // The cast is needed because isdigit is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) {
        ++digits;
    }
    // The number goes only if a name remains after it: "03_" first becomes "01_03_.ogg", and
    // "2024" becomes "01_2024.ogg".
    if (digits > 0 && digits + 1 < stem.size() && stem[digits] == '_') {
        stem.erase(0, digits + 1);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02zu_", index + 1);
    return number + stem + ".ogg";
}

void MusicBundleWriter::Pack(const std::vector<fs::path>& tracks, const fs::path& bundle) {
    if (tracks.empty()) {
        throw engine::Error(bundle.string() + ": no tracks to pack");
    }
    if (tracks.size() > 99) {
        throw engine::Error(bundle.string() + ": at most 99 tracks fit the two-digit names");
    }
    for (const fs::path& track : tracks) {
        CheckIsOgg(track);
    }
    fs::path temporary = bundle;
    temporary += ".part";
    std::error_code ignored;
    fs::remove(temporary, ignored);

    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw engine::Error(bundle.string() + ": can't create the bundle: " + text);
    }
    // The message is built before the call, so ZipReason has read the archive before zip_discard
    // frees it.
    const auto fail = [&](const std::string& message) {
        zip_discard(archive);
        fs::remove(temporary, ignored);
        throw engine::Error(message);
    };
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // The source only refers to the file; libzip reads the data during zip_close, so read
        // errors can surface there.
        zip_source_t* source = zip_source_file(archive, tracks[i].c_str(), 0, -1);
        if (source == nullptr) {
            fail(tracks[i].string() + ": " + ZipReason(archive));
        }
        const zip_int64_t index =
            zip_file_add(archive, EntryName(i, tracks[i]).c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes ownership of the source only when zip_file_add succeeds; until
            // then it must be freed here.
            zip_source_free(source);
            fail(tracks[i].string() + ": " + ZipReason(archive));
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
            fail(tracks[i].string() + ": " + ZipReason(archive));
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so fail may still discard it.
        fail(bundle.string() + ": can't write the bundle: " + ZipReason(archive));
    }
    std::error_code renameError;
    fs::rename(temporary, bundle, renameError);
    if (renameError) {
        fs::remove(temporary, ignored);
        throw engine::Error(bundle.string() + ": can't write the bundle: " + renameError.message());
    }
}

}  // namespace tessera::tools
