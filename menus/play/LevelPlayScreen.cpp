/*
 * Carries a level from the choice of difficulty to the start of its puzzle. Show with a level
 * stores it, fills the piece counts, restores the remembered difficulty and raises the overlay;
 * the difficulty buttons then move the selection, and a play click goes to the puzzle launcher.
 * Most methods work on the shared pair of current level and current difficulty. Handlers live from
 * Activated to Deactivated, which also records the final difficulty for the next time.
 */
#include "menus/play/LevelPlayScreen.h"

#include <array>

#include "core/scenes/ScreenManager.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/analytics/Analytics.h"

namespace tessera::menus {

namespace {
// The label and highlight loops run over this list, so a difficulty left out would keep a stale
// text and highlight.
constexpr std::array<puzzle::Difficult, 3> Difficulties{puzzle::Difficult::Easy, puzzle::Difficult::Medium,
                                                        puzzle::Difficult::Hard};

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
}  // namespace

void LevelPlayScreen::DeclareFields(engine::FieldList<LevelPlayScreen>& fields) {
    fields.Add("_hideButton", &LevelPlayScreen::_hideButton)
        .Add("_easyButton", &LevelPlayScreen::_easyButton)
        .Add("_mediumButton", &LevelPlayScreen::_mediumButton)
        .Add("_hardButton", &LevelPlayScreen::_hardButton)
        .Add("_PlayButton", &LevelPlayScreen::_PlayButton)
        .Add("_easy", &LevelPlayScreen::_easy)
        .Add("_medium", &LevelPlayScreen::_medium)
        .Add("_hard", &LevelPlayScreen::_hard)
        .Add("_continueButton", &LevelPlayScreen::_continueButton)
        .Add("_PlayObject", &LevelPlayScreen::_PlayObject)
        .Add("_easyText", &LevelPlayScreen::_easyText)
        .Add("_mediumText", &LevelPlayScreen::_mediumText)
        .Add("_hardText", &LevelPlayScreen::_hardText)
        .Add("_easyTextSelected", &LevelPlayScreen::_easyTextSelected)
        .Add("_mediumTextSelected", &LevelPlayScreen::_mediumTextSelected)
        .Add("_hardTextSelected", &LevelPlayScreen::_hardTextSelected);
}

// Gathers the widgets of one difficulty so that loops can treat all three alike. Easy leaves the
// switch and shares the final return, which also serves as the fallback for an unexpected value.
LevelPlayScreen::Choice LevelPlayScreen::ChoiceOf(puzzle::Difficult difficult) const {
    switch (difficult) {
        case puzzle::Difficult::Medium:
            return {difficult, _mediumButton, _medium, _mediumText, _mediumTextSelected};
        case puzzle::Difficult::Hard:
            return {difficult, _hardButton, _hard, _hardText, _hardTextSelected};
        case puzzle::Difficult::Easy:
            break;
    }
    return {puzzle::Difficult::Easy, _easyButton, _easy, _easyText, _easyTextSelected};
}

void LevelPlayScreen::Show(levels::LevelModel& level) {
    // Set first because the piece counts and the saved-puzzle check below read it. Only the
    // address is kept, so the level must stay alive while this screen can still use it, including
    // in Deactivated.
    _level = &level;
    WritePieceCounts();
    const auto remembered = _lastSelected.find(level.Id());
    SelectDifficult(remembered != _lastSelected.end() ? remembered->second : puzzle::Difficult::Easy);
    Show();
}

void LevelPlayScreen::Show() {
    if (ScreenManager != nullptr) {
        ScreenManager->ShowOverlay<LevelPlayScreen>();
    }
}

void LevelPlayScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<LevelPlayScreen>();
    }
}

bool LevelPlayScreen::OnBackPressed() {
    Hide();
    return true;
}

// Needs a level to be set, which WritePieceCounts checks before calling.
std::string LevelPlayScreen::PieceCount(puzzle::Difficult difficult) const {
    const core::LevelDef& def = _level->Def();
    const engine::Vector2Int size = difficult == puzzle::Difficult::Hard     ? def.SizeHard()
                                    : difficult == puzzle::Difficult::Medium ? def.SizeMedium()
                                                                             : def.SizeEasy();
    // The grid's width times its height: a size of 6 by 4 gives 24, shown as "x24" when there is
    // no localization service.
    const int pieces = size.x * size.y;
    if (!_localizationService) {
        return "x" + std::to_string(pieces);
    }
    return _localizationService->GetPluralLocalization("PieceCount", pieces);
}

void LevelPlayScreen::WritePieceCounts() {
    if (_level == nullptr) {
        return;
    }
    for (const puzzle::Difficult difficult : Difficulties) {
        const Choice choice = ChoiceOf(difficult);
        const std::string text = PieceCount(difficult);
        // The normal and the selected label get the same text, so switching the highlight never
        // shows a different count.
        for (engine::Text* each : {choice.Text, choice.TextSelected}) {
            if (each != nullptr) {
                each->SetText(text);
            }
        }
    }
}

void LevelPlayScreen::SelectDifficult(puzzle::Difficult difficult) {
    _difficult = difficult;
    for (const puzzle::Difficult each : Difficulties) {
        SetShown(ChoiceOf(each).Highlight, each == difficult);
    }
    // Continue appears only if the launcher reports a saved puzzle for exactly this level and
    // difficulty. With no level or no launcher the result is false and the new-game object shows.
    const bool saved = _level != nullptr && _puzzleLauncher && _puzzleLauncher->IsSaved(*_level, difficult);
    SetShown(_continueButton, saved);
    SetShown(_PlayObject, !saved);
}

bool LevelPlayScreen::ShowsContinue() const {
    return _continueButton != nullptr && _continueButton->ActiveSelf();
}

void LevelPlayScreen::PlayClick() {
    if (_level == nullptr || !_puzzleLauncher) {
        return;
    }
    // The order matters: a saved puzzle ends the test early, so energy is spent only when there is
    // none. If spending fails, nothing starts and the overlay is not hidden here.
    if (_puzzleLauncher->IsSaved(*_level, _difficult) || _puzzleLauncher->TrySpendEnergy()) {
        PlayLevel(*_level);
        return;
    }
    _puzzleLauncher->ShowNeedEnergy();
}

// Uses the launcher unchecked, so callers must have tested it, as PlayClick does.
void LevelPlayScreen::PlayLevel(levels::LevelModel& level) {
    // A second click before the overlay goes must not start the level twice.
    if (_PlayButton != nullptr) {
        _PlayButton->SetInteractable(false);
    }
    _level = &level;
    _puzzleLauncher->StartPuzzle(level, _difficult);
    platform::Analytics::LogEvent("PlayLevel", {{"Level", level.Def().Id}});
    Hide();
}

void LevelPlayScreen::Wire(engine::Button* button, void (LevelPlayScreen::*handler)()) {
    if (button != nullptr) {
        // Keeps the button next to its subscription id, which Deactivated needs to undo the
        // connection. Null buttons never enter the list, so that loop needs no check.
        _wired.emplace_back(button, button->EventClick.Add([this, handler] { (this->*handler)(); }));
    }
}

void LevelPlayScreen::Activated() {
    core::ScreenViewModel::Activated();
    // PlayLevel switches the button off, so it has to be enabled again here or the next level
    // could not be started.
    if (_PlayButton != nullptr) {
        _PlayButton->SetInteractable(true);
    }
    Wire(_hideButton, &LevelPlayScreen::Hide);
    Wire(_easyButton, &LevelPlayScreen::ToEasy);
    Wire(_mediumButton, &LevelPlayScreen::ToMedium);
    Wire(_hardButton, &LevelPlayScreen::ToHard);
    Wire(_PlayButton, &LevelPlayScreen::PlayClick);
    if (_localizationService) {
        // Piece counts are finished strings, not keys, so a language change while the overlay is
        // active has to write them again.
        _languageSubscription =
            _localizationService->EventLanguageChanged.Add([this] { WritePieceCounts(); });
    }
}

void LevelPlayScreen::Deactivated() {
    for (const auto& [button, subscription] : _wired) {
        button->EventClick.Remove(subscription);
    }
    // Emptied so that the next activation does not leave ids of removed handlers in the list.
    _wired.clear();
    if (_localizationService) {
        _localizationService->EventLanguageChanged.Remove(_languageSubscription);
    }
    // Only the last choice counts: clicking Medium and then Hard stores Hard under the level's id,
    // and the next Show for that level starts there.
    if (_level != nullptr) {
        _lastSelected[_level->Id()] = _difficult;
    }
    core::ScreenViewModel::Deactivated();
}

}  // namespace tessera::menus
