#pragma once
// The overlay where the player picks a level's difficulty and starts it: the piece count of each
// difficulty, the difficulty last chosen for the level (kept for the run), continue when a saved
// puzzle waits at the selected difficulty and new game otherwise. Only a new game costs energy.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/LocalizationService.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelModel.h"
#include "menus/play/IPuzzleLauncher.h"
#include "puzzle/types/Difficult.h"

namespace tessera::engine {
class Button;
class SceneObject;
class Text;
}  // namespace tessera::engine

namespace tessera::menus {

class LevelPlayScreen : public core::ScreenViewModel {
    TESSERA_INJECT_MEMBERS(LevelPlayScreen, void, _puzzleLauncher, _localizationService)

public:
    static void DeclareFields(engine::FieldList<LevelPlayScreen>& fields);

    // Shows the overlay for the level at the difficulty remembered for it (Easy the first time).
    void Show(levels::LevelModel& level);
    // Shows the overlay above the current screen of its manager.
    void Show() override;
    void Hide();
    // Back closes the overlay, as its close button does.
    bool OnBackPressed() override;
    void SelectDifficult(puzzle::Difficult difficult);
    void ToEasy() { SelectDifficult(puzzle::Difficult::Easy); }
    void ToMedium() { SelectDifficult(puzzle::Difficult::Medium); }
    void ToHard() { SelectDifficult(puzzle::Difficult::Hard); }
    // Continues a saved puzzle for free, or pays for a new one; without the energy for it, the
    // energy screen comes instead.
    void PlayClick();

    levels::LevelModel* Level() const { return _level; }
    puzzle::Difficult Difficult() const { return _difficult; }
    bool ShowsContinue() const;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    struct Choice {
        puzzle::Difficult Difficult;
        engine::Button* Button;
        engine::SceneObject* Highlight;
        engine::Text* Text;
        engine::Text* TextSelected;
    };

    void PlayLevel(levels::LevelModel& level);
    void WritePieceCounts();
    std::string PieceCount(puzzle::Difficult difficult) const;
    Choice ChoiceOf(puzzle::Difficult difficult) const;
    void Wire(engine::Button* button, void (LevelPlayScreen::*handler)());

    core::Inject<IPuzzleLauncher> _puzzleLauncher;
    core::Inject<core::LocalizationService> _localizationService;
    engine::Button* _hideButton = nullptr;
    engine::Button* _easyButton = nullptr;
    engine::Button* _mediumButton = nullptr;
    engine::Button* _hardButton = nullptr;
    engine::Button* _PlayButton = nullptr;
    engine::SceneObject* _easy = nullptr;
    engine::SceneObject* _medium = nullptr;
    engine::SceneObject* _hard = nullptr;
    engine::SceneObject* _continueButton = nullptr;
    engine::SceneObject* _PlayObject = nullptr;
    engine::Text* _easyText = nullptr;
    engine::Text* _mediumText = nullptr;
    engine::Text* _hardText = nullptr;
    engine::Text* _easyTextSelected = nullptr;
    engine::Text* _mediumTextSelected = nullptr;
    engine::Text* _hardTextSelected = nullptr;

    levels::LevelModel* _level = nullptr;
    puzzle::Difficult _difficult = puzzle::Difficult::Easy;
    std::map<std::string, puzzle::Difficult> _lastSelected;
    std::vector<std::pair<engine::Button*, engine::Subscription>> _wired;
    engine::Subscription _languageSubscription = 0;
};

}  // namespace tessera::menus
