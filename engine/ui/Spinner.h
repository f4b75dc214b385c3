#pragma once
// Turns its object about the view axis at a steady rate while it is shown: a loading indicator
// made of plain images around its centre. It turns in real time, so a paused game still shows
// that something is under way, and in whole steps when Steps > 0 (a ticking spinner of dots).
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class Spinner : public Component {
public:
    // Clockwise, as the eye expects a loading indicator to turn.
    float DegreesPerSecond = 360.0f;
    int Steps = 0;

    float Angle() const { return _angle; }
    // Turns by this many seconds' worth (the per-frame hook does it with the frame's real time).
    void Advance(float seconds);

    static void DeclareFields(FieldList<Spinner>& fields);

protected:
    void Update() override;

private:
    float _angle = 0.0f;
};

}  // namespace tessera::engine
