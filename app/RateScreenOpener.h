#pragma once
// Puts the menus' rating prompt over the board: the board cannot name the menus' screens (the
// menus start the board), so the game host, which knows both, does it for it.
#include "puzzle/screen/IRateScreenOpener.h"

namespace tessera::app {

class RateScreenOpener final : public puzzle::IRateScreenOpener {
public:
    void ShowRateScreen(core::ScreenManager& screens) override;
};

}  // namespace tessera::app
