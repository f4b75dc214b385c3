#pragma once
// Where the desktop's house ads document lives.
#include <string>

namespace tessera::platform {

struct HouseAdsSettings {
    std::string Bucket;
    std::string Key;

    // "HouseAdsBucket" (else "StorageBucket") and "HouseAdsKey" (else "config/house-ads.json").
    static HouseAdsSettings FromSettings();
};

}  // namespace tessera::platform
