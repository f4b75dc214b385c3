#pragma once
// The overlay over the board once a puzzle is finished: a quiet banner that praises the picture
// while the camera pulls back to show it whole. Its button only closes the overlay; the board
// stays. The banner takes no pointer outside its own card, so the next-level button below stays
// reachable.
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Button;
}

namespace tessera::puzzle {

class PuzzleComplateScreen : public core::ScreenViewModel {
public:
    static void DeclareFields(engine::FieldList<PuzzleComplateScreen>& fields);

    // Hides the overlay.
    void Call();

    engine::Button& BackButton() const { return *_backButton; }

protected:
    void Created() override;

private:
    engine::Button* _backButton = nullptr;
};

}  // namespace tessera::puzzle
