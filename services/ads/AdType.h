#pragma once
// The ad kinds the remote configuration names. Each kind's threshold and block type come from the
// design-time list (AdServiceConfig); the names only suggest them.
#include "engine/runtime/EnumDescription.h"

namespace tessera::services {

enum class AdType {
    Reward4 = 0,
    Reward6 = 1,
    Reward8 = 2,
    Interstitial2 = 3,
    Interstitial3 = 4,
    Interstitial4 = 5,
    Reward2 = 6,
    Reward1 = 7,
    Interstitial1 = 8,
};
TESSERA_DESCRIBE_ENUM(AdType, Reward4, Reward6, Reward8, Interstitial2, Interstitial3, Interstitial4, Reward2,
                      Reward1, Interstitial1)

}  // namespace tessera::services
