/*
 * Shows RateScreen as an overlay through the screen manager the caller passes in.
 */
#include "app/RateScreenOpener.h"

#include "core/scenes/ScreenManager.h"
#include "menus/rate/RateScreen.h"

namespace tessera::app {

void RateScreenOpener::ShowRateScreen(core::ScreenManager& screens) {
    screens.ShowOverlay<menus::RateScreen>();
}

}  // namespace tessera::app
