#pragma once
// The saved volumes, each from 0 to 1.
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct SoundState {
    float SoundValue = 1.0f;
    float MusicValue = 1.0f;

    // A volume kept between 0 and 1; NaN (a damaged value) is full volume, the default.
    static float ClampVolume(float volume);
};

template <>
struct JsonRecord<SoundState> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("SoundValue", &SoundState::SoundValue),
                               JsonField("MusicValue", &SoundState::MusicValue));
    }
    // The codec reads "NaN" and "Infinity"; a volume outside 0..1 is brought back into it.
    static void AfterRead(SoundState& state) {
        state.SoundValue = SoundState::ClampVolume(state.SoundValue);
        state.MusicValue = SoundState::ClampVolume(state.MusicValue);
    }
};

}  // namespace tessera::core
