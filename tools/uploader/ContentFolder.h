#pragma once
// What the uploader puts in the bucket: every level picture built under <content>/pictures as
// "Category/Image.jpg", the music bundle <content>/music.zip as "music", the remote
// configuration document under RemoteConfigDocument::Key and the house ads document under
// HouseAdsSettings::DefaultKey, each key after an optional prefix.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/uploader/ContentItem.h"

namespace tessera::tools {

struct ContentSources {
    std::filesystem::path ContentDirectory;  // what scripts/content builds (content-build)
    std::filesystem::path RemoteConfig;      // content/remote-config.json
    std::string KeyPrefix;                   // put before every key ("" for the game's own keys)
    std::filesystem::path HouseAds;          // content/house-ads.json
};

class ContentFolder {
public:
    // In key order. Files that are no level picture (stray files, hidden stamps) are passed over with
    // a line in skipped. Throws tessera::engine::Error naming what is missing: no pictures, no bundle,
    // no remote configuration, or a name that can't be an object key.
    static std::vector<ContentItem> Collect(const ContentSources& sources, std::vector<std::string>& skipped);

    // Category and image names become key segments: printable ASCII without "/", "\\" or a leading ".".
    static bool IsValidName(const std::string& name);
};

}  // namespace tessera::tools
