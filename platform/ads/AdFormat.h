#pragma once
// The two kinds of full-screen ad object a platform offers.
#include "engine/runtime/EnumDescription.h"

namespace tessera::platform {

enum class AdFormat { Interstitial = 0, Rewarded = 1 };
TESSERA_DESCRIBE_ENUM(AdFormat, Interstitial, Rewarded)

}  // namespace tessera::platform
