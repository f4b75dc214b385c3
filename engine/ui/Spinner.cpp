/*
 * Accumulates a wrapped angle each frame and writes it to the transform, negated to turn
 * clockwise.
 */
#include "engine/ui/Spinner.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine {

void Spinner::DeclareFields(FieldList<Spinner>& fields) {
    fields.Add("DegreesPerSecond", &Spinner::DegreesPerSecond).Add("Steps", &Spinner::Steps);
}

void Spinner::Update() {
    Advance(Time::UnscaledDeltaTime());
}

void Spinner::Advance(float seconds) {
    _angle = std::fmod(_angle + DegreesPerSecond * seconds, 360.0f);
    float shown = _angle;
    if (Steps > 0) {
        // Only the shown angle is rounded, so small frames still add up: 8 steps of 45 degrees
        // show 100 as 90.
        const float step = 360.0f / static_cast<float>(Steps);
        shown = std::floor(_angle / step) * step;
    }
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -shown});
}

}  // namespace tessera::engine
