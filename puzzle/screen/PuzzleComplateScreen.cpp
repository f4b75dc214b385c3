#include "puzzle/screen/PuzzleComplateScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace tessera::puzzle {

void PuzzleComplateScreen::DeclareFields(engine::FieldList<PuzzleComplateScreen>& fields) {
    fields.Add("_backButton", &PuzzleComplateScreen::_backButton);
}

void PuzzleComplateScreen::Created() {
    if (_backButton == nullptr) {
        throw engine::MissingObjectError("PuzzleComplateScreen::Created(): " + Object().Name +
                                         " needs its back button");
    }
    // For the overlay's whole life.
    _backButton->EventClick.Add([this] { Call(); });
}

void PuzzleComplateScreen::Call() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<PuzzleComplateScreen>();
    }
}

}  // namespace tessera::puzzle
