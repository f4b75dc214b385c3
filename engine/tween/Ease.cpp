/*
 * Turns linear tween progress into an eased share with one closed formula per curve. EaseValue
 * clamps t before anything else, so late or negative progress can't extrapolate a curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessera::engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot constant: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;

// Joins two half-size power curves that meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.5 / 2 =
// 0.125, and its mirror t = 0.75 gives 1 - 0.125 = 0.875.
float InOut(float t, float power) {
    if (t < 0.5f) {
        return std::pow(2.0f * t, power) / 2.0f;
    }
    return 1.0f - std::pow(2.0f * (1.0f - t), power) / 2.0f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return InOut(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return InOut(t, 3.0f);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * kPi)) / 2.0f;
        // At t = 0.5 this is 1 - 2.70158 * 0.125 + 1.70158 * 0.25, about 1.088, so setters must
        // accept values beyond the end.
        case Ease::OutBack:
            return 1.0f - (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    return t;
}

}  // namespace tessera::engine
