#pragma once
// Whether the prompt that asks the player to rate the game may be offered: at most once a run, and
// never again once the player chose to rate.
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/save/ObjectSaveAdapter.h"
#include "core/save/PuzzleGameSaveService.h"

namespace tessera::services {

class RateService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(RateService, void, _puzzleGameSave)

public:
    // Takes the "Rated" record from the save service.
    void Initialize() override;

    // Not shown in this run yet, and the player has not rated.
    bool CanBeShow() const;
    // The prompt is offered once the player has finished more than this many puzzles in the run.
    static constexpr int LevelsPassedBeforePrompt = 5;
    // More than LevelsPassedBeforePrompt puzzles finished in this run, and CanBeShow.
    bool PromptDue(int levelsPassedInSession) const {
        return levelsPassedInSession > LevelsPassedBeforePrompt && CanBeShow();
    }
    // The prompt was shown: not again in this run.
    void RateShowed() { _dontShowInThisSession = true; }
    // The player chose to rate: stored at once.
    void Rated();

private:
    core::ObjectSaveAdapter<core::RateState>& Adapter() const;

    core::Inject<core::PuzzleGameSaveService> _puzzleGameSave;
    bool _dontShowInThisSession = false;
    core::ObjectSaveAdapter<core::RateState>* _ratedState = nullptr;
};

}  // namespace tessera::services
