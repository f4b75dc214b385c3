/*
 * Wires the overlay's button to hide it and fills the time card from a finished puzzle's result.
 * The button is required when the overlay is created, while the card and its texts may each be
 * absent. SetCompletionTime chooses between the old best time and the new-best line, so at most
 * one of them shows.
 */
#include "puzzle/screen/PuzzleComplateScreen.h"

#include "core/localization/LocalizeFormatText.h"
#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "puzzle/board/PuzzleTimer.h"

namespace tessera::puzzle {

void PuzzleComplateScreen::DeclareFields(engine::FieldList<PuzzleComplateScreen>& fields) {
    fields.Add("_backButton", &PuzzleComplateScreen::_backButton)
        .Add("_timeCard", &PuzzleComplateScreen::_timeCard)
        .Add("_timeText", &PuzzleComplateScreen::_timeText)
        .Add("_bestTimeText", &PuzzleComplateScreen::_bestTimeText)
        .Add("_newBestText", &PuzzleComplateScreen::_newBestText);
}

void PuzzleComplateScreen::Created() {
    if (_backButton == nullptr) {
        throw engine::MissingObjectError("PuzzleComplateScreen::Created(): " + Object().Name +
                                         " needs its back button");
    }
    // For the overlay's whole life.
    _backButton->EventClick.Add([this] { Call(); });
}

// Without a card nothing else is touched, and without a time the card is hidden and its texts keep
// their old arguments.
void PuzzleComplateScreen::SetCompletionTime(const std::optional<CompletionTime>& time) {
    if (_timeCard == nullptr) {
        return;
    }
    _timeCard->SetActive(time.has_value());
    if (!time) {
        return;
    }
    if (_timeText != nullptr) {
        _timeText->SetArguments({PuzzleTimer::Format(time->Seconds)});
    }
    // The first timed finish is a best time too, but "New best" says more only against an old one.
    const bool beatOldBest = time->NewBest && time->PreviousBest.has_value();
    // With an old best of 90 seconds, a new best of 80 shows the new-best line, and a finish in
    // 100 shows the 90. A first timed finish has no old best, so both stay hidden.
    const bool showBest = time->PreviousBest.has_value() && !time->NewBest;
    if (_bestTimeText != nullptr) {
        _bestTimeText->Object().SetActive(showBest);
        if (showBest) {
            _bestTimeText->SetArguments({PuzzleTimer::Format(*time->PreviousBest)});
        }
    }
    if (_newBestText != nullptr) {
        _newBestText->SetActive(beatOldBest);
    }
}

void PuzzleComplateScreen::Call() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<PuzzleComplateScreen>();
    }
}

}  // namespace tessera::puzzle
