#pragma once
// Where the desktop's house ads document lives.
#include <string>

namespace tessera::platform {

struct HouseAdsSettings {
    // Where the content upload puts the document.
    static constexpr const char* DefaultKey = "config/house-ads.json";

    std::string Bucket;
    std::string Key;

    // "HouseAdsBucket" (else "StorageBucket") and "HouseAdsKey" (else "config/house-ads.json").
    static HouseAdsSettings FromSettings();
};

}  // namespace tessera::platform
