#pragma once
// Shows the rating prompt over the board. The prompt is one of the menus' screens, and the menus
// start the board, so the board's screen cannot name it; the game host binds this in the
// container and does it.
namespace tessera::core {
class ScreenManager;
}

namespace tessera::puzzle {

class IRateScreenOpener {
public:
    virtual ~IRateScreenOpener() = default;
    // As an overlay of the given screens (the board's own).
    virtual void ShowRateScreen(core::ScreenManager& screens) = 0;
};

}  // namespace tessera::puzzle
