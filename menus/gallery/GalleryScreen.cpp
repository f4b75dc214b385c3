/*
 * Shows one level's picture with its title and step buttons, and turns touches, wheel, keys and
 * mouse panning into a scale and an offset of _image inside its parent, the frame. Every change of
 * picture runs through ShowLevel, which binds the level first and then derives index, title, zoom
 * and buttons from it. LateUpdate reads the input each frame; the gestures keep their state in
 * _moveStart and _pinchArmed, which are cleared whenever a gesture may no longer continue. Each
 * zoom or move ends in ClampPosition, so the frame stays covered.
 */
#include "menus/gallery/GalleryScreen.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "core/localization/LocalizeFormatText.h"
#include "core/scenes/ScreenManager.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/analytics/Analytics.h"
#include "services/GirlSound.h"

namespace tessera::menus {

using engine::Vector2;
using engine::Vector3;

namespace {
// Fingers that start closer than this say nothing about a zoom (and would divide by 0).
constexpr float MinPinchDistance = 1.0f;
}  // namespace

void GalleryScreen::DeclareFields(engine::FieldList<GalleryScreen>& fields) {
    fields.Add("_nextButton", &GalleryScreen::_nextButton)
        .Add("_prevButton", &GalleryScreen::_prevButton)
        .Add("_backButton", &GalleryScreen::_backButton)
        .Add("_currentLevel", &GalleryScreen::_currentLevel)
        .Add("_title", &GalleryScreen::_title)
        .Add("_image", &GalleryScreen::_image)
        .Add("_imageButton", &GalleryScreen::_imageButton)
        .Add("_girlSound", &GalleryScreen::_girlSound)
        .Add("_girlVoice", &GalleryScreen::_girlVoice)
        .Add("_zoomHint", &GalleryScreen::_zoomHint)
        .Add("_wheelHint", &GalleryScreen::_wheelHint)
        .Add("_wheelZoomStep", &GalleryScreen::_wheelZoomStep)
        .Add("_keyZoomPerSecond", &GalleryScreen::_keyZoomPerSecond);
}

void GalleryScreen::Created() {
    core::ScreenViewModel::Created();
    // A voice already bound by the screen template is kept; the separate template is used only
    // when there is none.
    if (_girlSound == nullptr && _girlVoice) {
        engine::SceneObject& voice = _girlVoice->Instantiate(&GetTransform());
        _girlSound = voice.GetComponent<services::GirlSound>();
    }
}

void GalleryScreen::Activated() {
    core::ScreenViewModel::Activated();
    ShowZoomHint(engine::Input::HasCurrent() && engine::Input::Current().MousePresent());
    // Buttons missing from the template are skipped. The connections last until Deactivated drops
    // them, so showing the screen again does not make one tap act twice.
    const auto connect = [this](engine::Button* button, void (GalleryScreen::*action)()) {
        if (button != nullptr) {
            _buttons.Connect(button->EventClick, [this, action] { (this->*action)(); });
        }
    };
    connect(_nextButton, &GalleryScreen::Next);
    connect(_prevButton, &GalleryScreen::Prev);
    connect(_backButton, &GalleryScreen::GoBack);
    connect(_imageButton, &GalleryScreen::GirlClick);
}

// Each hint is switched only when its state differs from the wanted one, because LateUpdate calls
// this every frame.
void GalleryScreen::ShowZoomHint(bool mouse) {
    if (_zoomHint != nullptr && _zoomHint->ActiveSelf() == mouse) {
        _zoomHint->SetActive(!mouse);
    }
    if (_wheelHint != nullptr && _wheelHint->ActiveSelf() != mouse) {
        _wheelHint->SetActive(mouse);
    }
}

void GalleryScreen::Deactivated() {
    _buttons.DisconnectAll();
    // Disarming here keeps a drag or pinch cut short by hiding from carrying on when the screen
    // returns.
    _moveStart = false;
    _pinchArmed = false;
    core::ScreenViewModel::Deactivated();
}

void GalleryScreen::Show(levels::LevelModel& level) {
    ShowLevel(level);
    // Stepping to another picture keeps the screen where it is in the back stack.
    if (ScreenManager != nullptr && ScreenManager->CurrentScreen() != this) {
        Show();
    }
}

void GalleryScreen::ShowLevel(levels::LevelModel& level) {
    if (_currentLevel == nullptr) {
        throw engine::MissingObjectError("GalleryScreen: the picture view is not set");
    }
    // The model has to be set before PassedLevels, which takes the category from the level the
    // view is showing.
    _currentLevel->SetModel(&level);
    const std::vector<levels::LevelModel*> passed = PassedLevels();
    const auto it = std::find(passed.begin(), passed.end(), &level);
    // A level that is not among the finished ones counts as the first, so the title and the
    // buttons still get a valid index.
    _currentLevelIndex = it != passed.end() ? static_cast<int>(it - passed.begin()) : 0;
    ShowTitle(level, static_cast<int>(passed.size()));
    ResetZoom();
    UpdateButton();
}

void GalleryScreen::ShowTitle(const levels::LevelModel& level, int count) {
    if (_title != nullptr) {
        // The place is shown counting from 1, and the total is at least 1: with no finished level
        // the title reads 1 of 1, not 1 of 0.
        _title->SetArguments({CategoryName(level.Def().Category), std::to_string(_currentLevelIndex + 1),
                              std::to_string(std::max(count, 1))});
    }
}

std::string GalleryScreen::CategoryName(const std::string& category) const {
    if (!_localizationService) {
        return category;
    }
    try {
        return _localizationService->GetLocalization("Category" + category);
    } catch (const engine::KeyNotFoundError&) {
        return category;  // a category without its translations yet: its own name will do
    }
}

std::vector<levels::LevelModel*> GalleryScreen::PassedLevels() const {
    std::vector<levels::LevelModel*> passed;
    const levels::LevelModel* shown = ShownLevel();
    if (shown == nullptr || !_levelService) {
        return passed;
    }
    // The category's own order is kept, since _currentLevelIndex is a position in this filtered
    // list.
    for (levels::LevelModel* level : _levelService->GetCategoryModel(shown->Def().Category).Levels) {
        if (level->IsPassed()) {
            passed.push_back(level);
        }
    }
    return passed;
}

void GalleryScreen::SelectLevel(int index) {
    const std::vector<levels::LevelModel*> passed = PassedLevels();
    // An index outside the list is ignored, so Prev on the first picture, which asks for -1,
    // changes nothing.
    if (index >= 0 && index < static_cast<int>(passed.size())) {
        ShowLevel(*passed[static_cast<std::size_t>(index)]);
    }
}

void GalleryScreen::Next() {
    levels::LevelModel* shown = ShownLevel();
    if (shown == nullptr || !_levelService) {
        return;
    }
    // This is the same condition UpdateButton uses to show the button; keep the two alike, or a
    // visible button would do nothing.
    if (levels::LevelModel* next = _levelService->NextLevel(*shown); next != nullptr && next->IsPassed()) {
        ShowLevel(*next);
    }
}

void GalleryScreen::Prev() {
    SelectLevel(_currentLevelIndex - 1);
}

void GalleryScreen::UpdateButton() {
    if (_prevButton != nullptr) {
        _prevButton->Object().SetActive(_currentLevelIndex > 0);
    }
    if (_nextButton != nullptr) {
        const levels::LevelModel* shown = ShownLevel();
        const levels::LevelModel* next =
            shown != nullptr && _levelService ? _levelService->NextLevel(*shown) : nullptr;
        _nextButton->Object().SetActive(next != nullptr && next->IsPassed());
    }
}

void GalleryScreen::GirlClick() {
    const levels::LevelModel* shown = ShownLevel();
    if (shown == nullptr) {
        return;
    }
    // The tap is logged even when the screen has no voice to play.
    platform::Analytics::LogEvent("GirlTap", {{"Level", shown->Def().Id}});
    if (_girlSound != nullptr) {
        _girlSound->PlayMore();
    }
}

void GalleryScreen::GoBack() {
    if (ScreenManager != nullptr) {
        ScreenManager->GoBack();
    }
}

bool GalleryScreen::OnBackPressed() {
    GoBack();
    return true;
}

void GalleryScreen::LateUpdate() {
    // The pinch code below uses _image without checking it and relies on this return.
    if (!engine::Input::HasCurrent() || _image == nullptr) {
        return;
    }
    const engine::Input& input = engine::Input::Current();
    ShowZoomHint(input.MousePresent());  // a mouse may turn up while the picture is shown
    // While the input is captured, both gestures are disarmed, so a finger still down afterwards
    // has to start afresh.
    if (input.Captured()) {
        _moveStart = false;
        _pinchArmed = false;
        return;
    }
    // This runs for any number of touches, because it is also what disarms the move when a second
    // finger lands or the last one lifts.
    ProcessMove(input);
    if (input.TouchCount() >= 2) {
        ProcessPinch(input.GetTouch(0), input.GetTouch(1));
    } else {
        _pinchArmed = false;
    }
    ProcessDesktop(input);
}

// One finger: the first frame arms the move (over the picture only, so a tap on a button moves
// nothing), later frames move the picture with it.
void GalleryScreen::ProcessMove(const engine::Input& input) {
    // After a pinch the finger that stays down is armed anew, so its first frame alone moves
    // nothing.
    if (input.TouchCount() != 1) {
        _moveStart = false;
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    if (!_moveStart) {
        _moveStart = IsOverFrame(touch.Position);
        return;
    }
    if (touch.DeltaPosition != Vector2(0.0f)) {
        UpdatePosition(touch.DeltaPosition);
    }
}

void GalleryScreen::ProcessPinch(const engine::Touch& first, const engine::Touch& second) {
    const float distance = glm::length(second.Position - first.Position);
    // The first frame of a pinch only stores the starting distance and scale. If the fingers are
    // too close the pinch stays unarmed and the next frame measures again, so the division below
    // never sees less than MinPinchDistance.
    if (second.Phase == engine::TouchPhase::Began || !_pinchArmed) {
        _pinchArmed = distance >= MinPinchDistance;
        _initialFingersDistance = distance;
        _initialSize = _image->GetTransform().LocalScale();
        return;
    }
    // The scale is worked out from the start of the pinch, not from the last frame, so rounding
    // does not pile up. Starting at scale 1 with fingers 200 apart, 300 gives 1.5, while 500 gives
    // 2.5 and is held at 2.
    const float ratio = distance / _initialFingersDistance;
    const Vector3 scale = glm::clamp(_initialSize * ratio, Vector3(MinScale), Vector3(MaxScale));
    _image->GetTransform().SetLocalScale(scale);
    ClampPosition();
}

void GalleryScreen::ProcessDesktop(const engine::Input& input) {
    if (input.ZoomDelta() != 0.0f) {
        // The step is raised to the wheel's movement, so opposite turns undo each other within the
        // limits: at 1.15, two steps in give about 1.32 and two steps out return to 1.
        ZoomAbout(std::pow(_wheelZoomStep, input.ZoomDelta()), input.PointerPosition());
    }
    // Holding both keys adds up to 0 and zooms nothing.
    const float keyZoom = (input.KeyHeld(engine::InputKey::ZoomIn) ? 1.0f : 0.0f) -
                          (input.KeyHeld(engine::InputKey::ZoomOut) ? 1.0f : 0.0f);
    if (keyZoom != 0.0f && Frame() != nullptr) {
        const engine::Rect& r = Frame()->GetRect();
        // ZoomAbout expects a screen point, so the frame's centre goes from its own units to the
        // world and then through the canvas camera to the screen.
        const Vector3 centre = Frame()->GetTransform().TransformPoint(
            {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f});
        const engine::Canvas* canvas = _uiService ? _uiService->MainCanvas() : nullptr;
        const Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(
            canvas != nullptr ? canvas->WorldCamera() : nullptr, centre);
        // Using the frame time as the exponent makes the speed independent of the frame rate: at
        // 1.8, one second of holding multiplies the scale by 1.8 however many frames it took.
        ZoomAbout(std::pow(_keyZoomPerSecond, keyZoom * engine::Time::DeltaTime()), screen);
    }
    if (input.PanButtonHeld() && input.PanDelta() != Vector2(0.0f)) {
        UpdatePosition(input.PanDelta());
    }
}

Vector2 GalleryScreen::Scale() const {
    if (_image == nullptr) {
        return Vector2(1.0f);
    }
    const Vector3 scale = _image->GetTransform().LocalScale();
    return {scale.x, scale.y};
}

Vector2 GalleryScreen::Offset() const {
    return _image != nullptr ? _image->AnchoredPosition() : Vector2(0.0f);
}

// Keeps the point under the pointer where it is while the picture grows or shrinks.
void GalleryScreen::ZoomAbout(float factor, Vector2 screenPoint) {
    if (_image == nullptr) {
        return;
    }
    const float before = Scale().x;
    SetScale(before * factor);
    // The scale is read back because SetScale may have limited it; using the requested factor
    // would shift the picture at the bounds.
    const float after = Scale().x;
    // A pointer outside the frame has no picture under it, so the zoom is then about the centre.
    const Vector2 point = IsOverFrame(screenPoint) ? FramePoint(screenPoint) : Vector2(0.0f);
    // With the pointer 100 units right of the centre, no offset and a scale going from 1 to 1.5,
    // the new offset is 100 - 100 * 1.5 = -50. The picture's point 100 then lands at -50 + 150 =
    // 100, where it was.
    _image->SetAnchoredPosition(point - (point - Offset()) * (after / before));
    ClampPosition();
}

void GalleryScreen::UpdatePosition(Vector2 screenDelta) {
    if (_image == nullptr) {
        return;
    }
    // The movement is the difference of two converted points, so the frame's position cancels out
    // and only the change of units remains.
    const Vector2 delta = FramePoint(screenDelta) - FramePoint(Vector2(0.0f));
    _image->SetAnchoredPosition(Offset() + delta);
    ClampPosition();
}

// _image must be set; ZoomAbout checks it before calling. Both axes get the same scale, which is
// why Scale().x is enough there.
void GalleryScreen::SetScale(float scale) {
    const float clamped = std::clamp(scale, MinScale, MaxScale);
    _image->GetTransform().SetLocalScale({clamped, clamped, 1.0f});
}

// The enlarged picture always covers its frame: it moves at most the part it overhangs.
void GalleryScreen::ClampPosition() {
    const engine::RectTransform* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    // Half of the extra size hangs over on each side: at scale 1.5 a 400 x 600 frame allows 100
    // sideways and 150 up or down. At scale 1 it allows 0, which brings the picture back to the
    // centre. A scale below MinScale would turn the bounds round.
    const Vector2 overhang = (Scale() - Vector2(1.0f)) * frame->Size() * 0.5f;
    _image->SetAnchoredPosition(glm::clamp(Offset(), -overhang, overhang));
}

void GalleryScreen::ResetZoom() {
    // Besides the zoom, the gestures are disarmed, so fingers still down when the picture changes
    // do not apply an old starting scale to the new one.
    _moveStart = false;
    _pinchArmed = false;
    if (_image != nullptr) {
        _image->GetTransform().SetLocalScale(Vector3(1.0f));
        _image->SetAnchoredPosition(Vector2(0.0f));
    }
}

engine::RectTransform* GalleryScreen::Frame() const {
    const engine::Transform* parent = _image != nullptr ? _image->GetTransform().Parent() : nullptr;
    return parent != nullptr ? parent->Object().GetComponent<engine::RectTransform>() : nullptr;
}

// A screen point in the frame's own units, from its centre.
Vector2 GalleryScreen::FramePoint(Vector2 screenPoint) const {
    const engine::RectTransform* frame = Frame();
    const engine::Canvas* canvas = _uiService ? _uiService->MainCanvas() : nullptr;
    if (frame == nullptr) {
        return screenPoint;
    }
    const auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *frame, screenPoint, canvas != nullptr ? canvas->WorldCamera() : nullptr);
    if (!local) {
        return Vector2(0.0f);
    }
    const engine::Rect& r = frame->GetRect();
    // The rectangle's middle is subtracted because local points count from the frame's origin,
    // which need not be its centre: with X = 0 and a width of 400, a local x of 250 becomes 50.
    return *local - Vector2(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
}

bool GalleryScreen::IsOverFrame(Vector2 screenPoint) const {
    const engine::RectTransform* frame = Frame();
    const engine::Canvas* canvas = _uiService ? _uiService->MainCanvas() : nullptr;
    return frame != nullptr && engine::RectTransformUtility::RectangleContainsScreenPoint(
                                   *frame, screenPoint, canvas != nullptr ? canvas->WorldCamera() : nullptr);
}

}  // namespace tessera::menus
