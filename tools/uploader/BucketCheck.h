#pragma once
// Lists the bucket against what the game will ask of it: every level's picture (Balance/Levels:
// Category + "/" + Image + ".jpg"), every picture the content manifest builds, the music bundle,
// the remote configuration, the house ads document and the pictures of its creatives. Pictures in the bucket that nothing names are reported as extras.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/s3/S3Client.h"

namespace tessera::tools {

struct ExpectedObject {
    std::string Key;     // without the key prefix
    std::string Reason;  // who needs it: "level nature_01", "manifest Nature", ...
};

struct CheckSummary {
    int Expected = 0;
    std::vector<std::string> Missing;  // keys, without the prefix
    std::vector<std::string> Extra;
    bool Passed() const { return Missing.empty(); }
};

class BucketCheck {
public:
    // The level list: a JSON array of level objects, each with string members "Category" and "Image".
    // Throws tessera::engine::Error naming the file and the level that breaks that.
    static std::vector<ExpectedObject> FromLevels(const std::filesystem::path& levelsFile);
    // The content manifest (content/pictures.json): "Categories" of "Category" with "Pictures" of "Image".
    static std::vector<ExpectedObject> FromManifest(const std::filesystem::path& manifestFile);
    // The music bundle, the remote configuration and the house ads document.
    static std::vector<ExpectedObject> OtherContent();
    // The picture of every creative in the house ads document (content/house-ads.json). Throws
    // tessera::engine::Error naming the file and the fault when it can't be read.
    static std::vector<ExpectedObject> FromHouseAds(const std::filesystem::path& houseAdsFile);

    BucketCheck(const platform::S3Client& client, std::string bucket, std::string keyPrefix);

    // One line on out per missing or extra object, then a summary line.
    CheckSummary Check(const std::vector<ExpectedObject>& expected, std::ostream& out) const;

    // "Category/Image.jpg": the shape of a level picture's key.
    static bool IsPictureKey(const std::string& key);

private:
    const platform::S3Client& _client;
    std::string _bucket;
    std::string _keyPrefix;
};

}  // namespace tessera::tools
