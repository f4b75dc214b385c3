#pragma once
// One file of the content folder and the object key it is stored under.
#include <filesystem>
#include <string>

namespace tessera::tools {

enum class ContentKind { Picture, MusicBundle, RemoteConfig, HouseAds };

struct ContentItem {
    std::string Key;
    std::filesystem::path Path;
    ContentKind Kind = ContentKind::Picture;
};

}  // namespace tessera::tools
