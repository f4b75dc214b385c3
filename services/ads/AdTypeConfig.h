#pragma once
// One entry of the advertising configuration: how many points an ad kind needs before it is shown,
// and which block type shows it.
#include "engine/scene/FieldList.h"
#include "services/ads/AdBlockType.h"
#include "services/ads/AdType.h"

namespace tessera::services {

struct AdTypeConfig {
    services::AdType AdType = services::AdType::Reward4;
    int NeedPointToShow = 0;
    services::AdBlockType AdBlockType = services::AdBlockType::Interstitial;

    static void DeclareFields(engine::FieldList<AdTypeConfig>& fields) {
        fields.Add("AdType", &AdTypeConfig::AdType)
            .Add("NeedPointToShow", &AdTypeConfig::NeedPointToShow)
            .Add("AdBlockType", &AdTypeConfig::AdBlockType);
    }
};

}  // namespace tessera::services
