/*
 * Clamps and takes absolute values of float vectors axis by axis, without state.
 */
#include "core/utils/Vector3Utils.h"

#include <algorithm>
#include <cmath>

namespace tessera::core {

namespace {
float ClampComponent(float value, float min, float max) {
    // std::clamp would be undefined for min above max; this order is not: value 5, min 3, max 1
    // gives 5, then 1. A NaN value fails both comparisons and comes out as NaN.
    return std::min(std::max(value, min), max);
}
}  // namespace

engine::Vector3 Vector3Utils::Clamp(engine::Vector3 value, engine::Vector3 min, engine::Vector3 max) {
    return {ClampComponent(value.x, min.x, max.x), ClampComponent(value.y, min.y, max.y),
            ClampComponent(value.z, min.z, max.z)};
}

engine::Vector2 Vector3Utils::Clamp(engine::Vector2 value, engine::Vector2 min, engine::Vector2 max) {
    return {ClampComponent(value.x, min.x, max.x), ClampComponent(value.y, min.y, max.y)};
}

engine::Vector3 Vector3Utils::Abs(engine::Vector3 value) {
    return {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
}

engine::Vector2 Vector3Utils::Abs(engine::Vector2 value) {
    return {std::fabs(value.x), std::fabs(value.y)};
}

}  // namespace tessera::core
