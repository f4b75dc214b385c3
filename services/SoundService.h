#pragma once
// The two volume settings, for sound effects and for music, each 0 to 1 and stored on every change.
// The sound players read them every frame.
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/save/ObjectSaveAdapter.h"
#include "core/save/PuzzleGameSaveService.h"

namespace tessera::services {

class SoundService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(SoundService, void, _saveService)

public:
    // Takes the "SoundState" record from the save service.
    void Initialize() override;

    float SoundValue() const;
    // Kept between 0 and 1 (NaN is full volume) and written at once.
    void SetSoundValue(float value);
    float MusicValue() const;
    void SetMusicValue(float value);

private:
    core::ObjectSaveAdapter<core::SoundState>& Adapter() const;

    core::Inject<core::PuzzleGameSaveService> _saveService;
    core::ObjectSaveAdapter<core::SoundState>* _state = nullptr;
};

}  // namespace tessera::services
