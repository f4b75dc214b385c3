#pragma once
// What the board camera asks of the board it looks at: whether gestures may move it now (no piece
// dragged, no animation, the pointer not over the side panel), and the share of the screen width
// the side panel takes, for framing the board again when the window changes size.
namespace tessera::puzzle {

class IPuzzleCameraOwner {
public:
    virtual ~IPuzzleCameraOwner() = default;
    virtual bool CanMove() const = 0;
    virtual float SidePanelViewportWidth() const = 0;
};

}  // namespace tessera::puzzle
