#pragma once
// Which kind of ad object shows an ad kind, and so which controller.
#include "engine/runtime/EnumDescription.h"

namespace tessera::services {

enum class AdBlockType { Interstitial = 0, Rewarded = 1 };
TESSERA_DESCRIBE_ENUM(AdBlockType, Interstitial, Rewarded)

}  // namespace tessera::services
