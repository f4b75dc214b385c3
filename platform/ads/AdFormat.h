#pragma once
// The two kinds of full-screen ad object a platform offers.
namespace tessera::platform {

enum class AdFormat { Interstitial = 0, Rewarded = 1 };

}  // namespace tessera::platform
