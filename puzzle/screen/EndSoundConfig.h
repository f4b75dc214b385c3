#pragma once
// One finishing sound and how many completions it waits for: it is given on every
// BeforeRepeat-th request (1 or less: every time).
#include <string>

#include "engine/scene/FieldList.h"

namespace tessera::puzzle {

struct EndSoundConfig {
    // The clip's resource path ("Sounds/PuzzleComplete").
    std::string AudioClip;
    int BeforeRepeat = 1;

    static void DeclareFields(engine::FieldList<EndSoundConfig>& fields) {
        fields.Add("AudioClip", &EndSoundConfig::AudioClip).Add("BeforeRepeat", &EndSoundConfig::BeforeRepeat);
    }
};

}  // namespace tessera::puzzle
