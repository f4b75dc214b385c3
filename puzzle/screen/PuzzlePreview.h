#pragma once
// The picture preview of the puzzle screen, while the player has turned it on in the settings:
// a switch that shows the whole picture as a small reference in the corner of the board (a tap
// on it enlarges it, another shrinks it again), and a switch for the faint picture under the
// board, which is stored. With the option off nothing of it shows and the board keeps its picture.
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Button;
class Image;
class SceneObject;
class Sprite;
class Toggle;
}  // namespace tessera::engine
namespace tessera::core {
class PuzzleGameSaveService;
class SceneManager;
}  // namespace tessera::core

namespace tessera::puzzle {

class PuzzleScene;

class PuzzlePreview : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<PuzzlePreview>& fields);

    bool ReferenceShown() const { return _referenceShown; }
    bool Enlarged() const { return _enlarged; }
    void ShowReference(bool shown);
    void SetEnlarged(bool enlarged);
    void SetBoardPicture(bool shown);

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    // Just before the frame is drawn, so the reference never shows a picture the board gave back.
    void LateUpdate() override;

private:
    PuzzleScene* Board() const;
    bool OptionOn() const;
    void Refresh();
    void ShowPicture(engine::Sprite* sprite);

    // Template-set.
    engine::SceneObject* _controls = nullptr;
    engine::Toggle* _referenceToggle = nullptr;
    engine::Toggle* _boardPictureToggle = nullptr;
    engine::Image* _reference = nullptr;
    engine::Button* _referenceButton = nullptr;
    // Canvas units of the reference's height, small and enlarged.
    float _smallHeight = 240.0f;
    float _largeHeight = 720.0f;

    core::PuzzleGameSaveService* _saves = nullptr;
    core::SceneManager* _scenes = nullptr;
    engine::Sprite* _shownSprite = nullptr;
    bool _referenceShown = false;
    bool _enlarged = false;
};

}  // namespace tessera::puzzle
