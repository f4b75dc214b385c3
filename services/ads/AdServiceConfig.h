#pragma once
// The advertising configuration asset: the two ad unit ids and one entry per ad kind that the
// remote configuration may name (Config/Ads/AdServiceConfig).
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/FieldList.h"
#include "services/ads/AdTypeConfig.h"

namespace tessera::services {

struct AdServiceConfig {
    // Where the game's own configuration lives among the resources.
    static constexpr const char* ResourcePath = "Config/Ads/AdServiceConfig";

    std::string InterstitialAdId;
    std::string RewardAdId;
    std::vector<AdTypeConfig> AdTypeConfigs;

    // The first entry for the kind, as the service looks it up.
    const AdTypeConfig* Find(AdType type) const {
        for (const AdTypeConfig& entry : AdTypeConfigs) {
            if (entry.AdType == type) {
                return &entry;
            }
        }
        return nullptr;
    }

    static void DeclareFields(engine::FieldList<AdServiceConfig>& fields) {
        fields.Add("InterstitialAdId", &AdServiceConfig::InterstitialAdId)
            .Add("RewardAdId", &AdServiceConfig::RewardAdId)
            .Add("AdTypeConfigs", &AdServiceConfig::AdTypeConfigs);
    }
};

}  // namespace tessera::services
