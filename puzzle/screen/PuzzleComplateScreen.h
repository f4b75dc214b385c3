#pragma once
// The overlay over the board once a puzzle is finished: a quiet banner that praises the picture
// while the camera pulls back to show it whole. Its button only closes the overlay; the board
// stays. The banner takes no pointer outside its own card, so the next-level button below stays
// reachable.
#include <optional>

#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"
#include "puzzle/board/IPuzzleSceneServices.h"

namespace tessera::engine {
class Button;
class SceneObject;
}  // namespace tessera::engine
namespace tessera::core {
class LocalizeFormatText;
}

namespace tessera::puzzle {

class PuzzleComplateScreen : public core::ScreenViewModel {
public:
    static void DeclareFields(engine::FieldList<PuzzleComplateScreen>& fields);

    // Hides the overlay.
    void Call();
    // The time card under the banner: the puzzle's time and the best time before it, or "New
    // best time!"; hidden for a puzzle that was not timed.
    void SetCompletionTime(const std::optional<CompletionTime>& time);

    engine::Button& BackButton() const { return *_backButton; }

protected:
    void Created() override;

private:
    engine::Button* _backButton = nullptr;
    // Optional: a template without the time card shows no time.
    engine::SceneObject* _timeCard = nullptr;
    core::LocalizeFormatText* _timeText = nullptr;
    core::LocalizeFormatText* _bestTimeText = nullptr;
    engine::SceneObject* _newBestText = nullptr;
};

}  // namespace tessera::puzzle
