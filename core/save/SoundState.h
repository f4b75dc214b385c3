#pragma once
// The saved volumes, each from 0 to 1.
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct SoundState {
    float SoundValue = 1.0f;
    float MusicValue = 1.0f;
};

template <>
struct JsonRecord<SoundState> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("SoundValue", &SoundState::SoundValue),
                               JsonField("MusicValue", &SoundState::MusicValue));
    }
};

}  // namespace tessera::core
