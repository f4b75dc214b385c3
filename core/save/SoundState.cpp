/*
 * Brings a volume into the range from 0 to 1.
 */
#include "core/save/SoundState.h"

#include <algorithm>
#include <cmath>

namespace tessera::core {

float SoundState::ClampVolume(float volume) {
    // std::clamp would hand NaN back unchanged, so it is tested first.
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace tessera::core
