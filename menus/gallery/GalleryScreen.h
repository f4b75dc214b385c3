#pragma once
// The gallery's detail view: one finished picture, shown whole. Two fingers pinch it between its
// own size and twice that; one finger (or the mouse) moves the enlarged picture, which always
// covers its frame; on the desktop the wheel zooms about the pointer and +/- about the centre,
// within the same bounds, and the right or middle button pans. A tap on the picture logs
// "GirlTap" and asks for one more voice line. Next and previous step through the finished
// pictures of the shown level's category; back returns to the gallery row.
#include <string>
#include <vector>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/UiService.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/input/PointerEvents.h"
#include "engine/runtime/EventConnections.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "engine/scene/SceneTemplate.h"
#include "levels/LevelService.h"
#include "menus/gallery/GalleryLevelViewModel.h"

namespace tessera::engine {
class Button;
class Input;
class RectTransform;
class SceneObject;
struct Touch;
}  // namespace tessera::engine

namespace tessera::core {
class LocalizeFormatText;
}

namespace tessera::services {
class GirlSound;
}

namespace tessera::menus {

class GalleryScreen : public core::ScreenViewModel, public engine::IDragHandler {
    TESSERA_INJECT_MEMBERS(GalleryScreen, void, _levelService, _uiService, _localizationService)

public:
    static constexpr float MinScale = 1.0f;
    static constexpr float MaxScale = 2.0f;

    static void DeclareFields(engine::FieldList<GalleryScreen>& fields);

    using core::ScreenViewModel::Show;
    // Shows the level's picture at its own size and makes this the current screen.
    void Show(levels::LevelModel& level);
    // The neighbouring finished pictures of the shown level's category.
    void Next();
    void Prev();
    // Shows the finished picture at that place among its category's finished pictures.
    void SelectLevel(int index);
    // Previous shown when a finished picture comes before; next when the level after the shown
    // one exists and is finished.
    void UpdateButton();
    void GirlClick();
    void GoBack();
    bool OnBackPressed() override;
    // A finger or the mouse dragged over the screen: it moves the picture (from the touches), so
    // the event system must not take its release for a tap on the picture.
    void OnDrag(engine::PointerEventData&) override {}

    // The picture's zoom and where it was moved to, in its frame's units from the centre.
    engine::Vector2 Scale() const;
    engine::Vector2 Offset() const;
    // The same steps the touches, wheel and keys take.
    void ZoomAbout(float factor, engine::Vector2 screenPoint);
    void UpdatePosition(engine::Vector2 screenDelta);

    // What the screen shows, for tests.
    levels::LevelModel* ShownLevel() const { return _currentLevel != nullptr ? _currentLevel->Level() : nullptr; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    engine::Button* NextButton() const { return _nextButton; }
    engine::Button* PrevButton() const { return _prevButton; }
    GalleryLevelViewModel* CurrentLevel() const { return _currentLevel; }
    services::GirlSound* Voice() const { return _girlSound; }

protected:
    // Makes the voice from its own template when the screen template names it.
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    // The touches, read once the frame's other work is done.
    void LateUpdate() override;

private:
    // The finished levels of the shown level's category, in order.
    std::vector<levels::LevelModel*> PassedLevels() const;
    void ShowLevel(levels::LevelModel& level);
    void ProcessMove(const engine::Input& input);
    void ProcessPinch(const engine::Touch& first, const engine::Touch& second);
    void ProcessDesktop(const engine::Input& input);
    void SetScale(float scale);
    void ClampPosition();
    void ResetZoom();
    // "Nature 2/3": the category and the picture's place among its finished ones.
    void ShowTitle(const levels::LevelModel& level, int count);
    std::string CategoryName(const std::string& category) const;
    void ShowZoomHint(bool mouse);
    engine::RectTransform* Frame() const;
    engine::Vector2 FramePoint(engine::Vector2 screenPoint) const;
    bool IsOverFrame(engine::Vector2 screenPoint) const;

    core::Inject<levels::LevelService> _levelService;
    core::Inject<core::UiService> _uiService;
    core::Inject<core::LocalizationService> _localizationService;
    engine::Button* _nextButton = nullptr;
    engine::Button* _prevButton = nullptr;
    engine::Button* _backButton = nullptr;
    GalleryLevelViewModel* _currentLevel = nullptr;
    core::LocalizeFormatText* _title = nullptr;
    engine::RectTransform* _image = nullptr;
    engine::Button* _imageButton = nullptr;
    services::GirlSound* _girlSound = nullptr;
    engine::ResourceHandle<engine::SceneTemplate> _girlVoice;
    // How to zoom: with two fingers, or (once a mouse was seen) with the wheel.
    engine::SceneObject* _zoomHint = nullptr;
    engine::SceneObject* _wheelHint = nullptr;
    // Zoom per wheel step, and per second while + or - is held.
    float _wheelZoomStep = 1.15f;
    float _keyZoomPerSecond = 1.8f;

    int _currentLevelIndex = 0;
    bool _moveStart = false;
    bool _pinchArmed = false;
    float _initialFingersDistance = 0.0f;
    engine::Vector3 _initialSize{1.0f};
    engine::EventConnections _buttons;
};

}  // namespace tessera::menus
