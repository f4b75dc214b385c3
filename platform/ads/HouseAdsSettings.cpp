/*
 * Finds the bucket and key of the house ads document, with the ads' own bucket setting taking
 * precedence over the general storage bucket.
 */
#include "platform/ads/HouseAdsSettings.h"

#include "engine/runtime/Settings.h"

namespace tessera::platform {

HouseAdsSettings HouseAdsSettings::FromSettings() {
    using engine::Settings;
    return HouseAdsSettings{Settings::GetOr("HouseAdsBucket", Settings::GetOr("StorageBucket", "")),
                            Settings::GetOr("HouseAdsKey", DefaultKey)};
}

}  // namespace tessera::platform
