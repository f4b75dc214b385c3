/*
 * Lists the files to upload with their object keys, going two levels deep under the picture
 * folder. Collect hands each category folder to CollectCategory, which appends to the same two
 * lists, then adds the music bundle and the two documents and sorts the whole by key. A stray file
 * only adds a line to skipped, while a bad name or a missing source throws, so the caller gets a
 * full list or none. File contents are not looked at here.
 */
#include "tools/uploader/ContentFolder.h"

#include <algorithm>

#include "engine/runtime/Errors.h"
#include "platform/ads/HouseAdsSettings.h"
#include "tools/uploader/RemoteConfigDocument.h"

namespace tessera::tools {

namespace fs = std::filesystem;

namespace {

// Ends the messages about pictures and music only; the two documents don't come from that script.
constexpr const char* BuildHint = " (scripts/content builds it)";

// Hidden entries are passed over without a line in skipped.
bool IsHidden(const fs::path& path) {
    return path.filename().string().starts_with(".");
}

// A directory iterator gives no fixed order; sorting keeps the skipped lines and the first error
// the same from run to run.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

void CollectCategory(const fs::path& folder, const std::string& keyPrefix, std::vector<ContentItem>& items,
                     std::vector<std::string>& skipped) {
    const std::string category = folder.filename().string();
    if (!ContentFolder::IsValidName(category)) {
        throw engine::Error(folder.string() + ": \"" + category + "\" can't be a category in an object key");
    }
    for (const auto& entry : SortedEntries(folder)) {
        const fs::path& path = entry.path();
        if (IsHidden(path)) {
            continue;
        }
        // The match is exact, so "cat.JPG" is skipped, and so is a folder inside a category.
        if (!entry.is_regular_file() || path.extension() != ".jpg") {
            skipped.push_back(path.string() + ": not a level picture (.jpg file)");
            continue;
        }
        const std::string image = path.stem().string();
        if (!ContentFolder::IsValidName(image)) {
            throw engine::Error(path.string() + ": \"" + image +
                                "\" can't be an image name in an object key");
        }
        items.push_back({keyPrefix + category + "/" + image + ".jpg", path, ContentKind::Picture});
    }
}

void RequireFile(const fs::path& path, const std::string& what) {
    if (!fs::is_regular_file(path)) {
        throw engine::Error(what + " " + path.string() + " is missing" + BuildHint);
    }
}

}  // namespace

bool ContentFolder::IsValidName(const std::string& name) {
    // Space (0x20) is allowed; the bytes of non-ASCII UTF-8 letters are 0x80 or more and fail.
    return !name.empty() && !name.starts_with(".") &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return c >= 0x20 && c < 0x7f && c != '/' && c != '\\'; });
}

std::vector<ContentItem> ContentFolder::Collect(const ContentSources& sources,
                                                std::vector<std::string>& skipped) {
    const fs::path pictures = sources.ContentDirectory / "pictures";
    if (!fs::is_directory(pictures)) {
        throw engine::Error("the picture folder " + pictures.string() + " is missing" + BuildHint);
    }
    std::vector<ContentItem> items;
    for (const auto& entry : SortedEntries(pictures)) {
        if (IsHidden(entry.path())) {
            continue;
        }
        if (entry.is_directory()) {
            CollectCategory(entry.path(), sources.KeyPrefix, items, skipped);
        } else {
            skipped.push_back(entry.path().string() + ": not in a category folder");
        }
    }
    // Must come before the other items are added, as the list is never empty after that.
    if (items.empty()) {
        throw engine::Error("no level pictures under " + pictures.string() + BuildHint);
    }

    const fs::path music = sources.ContentDirectory / "music.zip";
    RequireFile(music, "the music bundle");
    // The prefix is joined as it stands: "test/" gives "test/music", but "test" gives "testmusic".
    items.push_back({sources.KeyPrefix + "music", music, ContentKind::MusicBundle});

    if (!fs::is_regular_file(sources.RemoteConfig)) {
        throw engine::Error("the remote configuration document " + sources.RemoteConfig.string() +
                            " is missing");
    }
    items.push_back({sources.KeyPrefix + std::string(RemoteConfigDocument::Key), sources.RemoteConfig,
                     ContentKind::RemoteConfig});

    if (!fs::is_regular_file(sources.HouseAds)) {
        throw engine::Error("the house ads document " + sources.HouseAds.string() + " is missing");
    }
    items.push_back({sources.KeyPrefix + platform::HouseAdsSettings::DefaultKey, sources.HouseAds,
                     ContentKind::HouseAds});

    // Folder order is not key order: "Cats" sorts before "Cats 2", yet "Cats 2/a.jpg" sorts before
    // "Cats/a.jpg" because a space is less than "/".
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    return items;
}

}  // namespace tessera::tools
