/*
 * Awaits the advertising service's rewarded ad and returns its answer unchanged.
 */
#include "app/RewardedAdShow.h"

namespace tessera::app {

engine::Task<bool> RewardedAdShow::ShowRewardedAd() {
    const bool shown = co_await _ads.ShowRewardedAd();
    co_return shown;
}

}  // namespace tessera::app
