/*
 * Builds the ad's widgets once, hidden, and reuses them for each ad. Create makes the root and
 * calls Build, Present fills the widgets and activates the root, Update counts the wait down, and
 * Close hides the root and reports back. The stored _onClosed doubles as the sign that an ad is
 * up, so Present needs a callable one and Close has to clear it. The input capture taken in
 * Present is given back in Close.
 */
#include "platform/ads/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/SystemServices.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/Styled.h"
#include "engine/ui/Text.h"

namespace tessera::platform {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// The table's deep teal, the warm accent, near-white text (the game's look).
const Color Backdrop{0.03f, 0.07f, 0.08f, 0.86f};
const Color Card{0.10f, 0.20f, 0.22f, 1.0f};
const Color TitleColor{0.98f, 0.96f, 0.92f, 1.0f};
const Color BodyColor{0.80f, 0.86f, 0.85f, 1.0f};
const Color Accent{0.93f, 0.55f, 0.25f, 1.0f};
// The close button's tint while the countdown still runs.
const Color Waiting{0.18f, 0.28f, 0.30f, 1.0f};

// The largest the picture gets on the card, in canvas units.
constexpr Vector2 PictureBox{1280.0f, 640.0f};

// Where an object sits in its parent. On an axis where the two anchors differ, Size is added to
// the stretch between them, so the backdrop's 0 covers the whole canvas.
struct Place {
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 Pivot;
    Vector2 Position;
    Vector2 Size;
};

RectTransform& AddRect(engine::Scene& scene, const std::string& name, engine::Transform& parent, const Place& place) {
    SceneObject& object = scene.CreateObject(name, &parent);
    object.SetLayer("UI");
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(place.AnchorMin, place.AnchorMax);
    rect.SetPivot(place.Pivot);
    rect.SetAnchoredPosition(place.Position);
    rect.SetSizeDelta(place.Size);
    return rect;
}

engine::Image& AddImage(engine::Scene& scene, const std::string& name, engine::Transform& parent, const Place& place,
                        const Color& color) {
    auto& image = AddRect(scene, name, parent, place).Object().AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Text& AddText(engine::Scene& scene, const std::string& name, engine::Transform& parent, const Place& place,
                      int size, const Color& color) {
    auto& text = AddRect(scene, name, parent, place).Object().AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Keeps texts out of the raycast, so a press on the countdown reaches the close button it
    // covers.
    text.RaycastTarget = false;
    return text;
}

// The interface's shared look, where the game's resources are there to give it (a bare overlay in
// a test keeps the colours above).
void ApplyStyle(engine::Component& part, const char* style) {
    if (!engine::ResourceCache::HasCurrent() ||
        !engine::ResourceCache::Current().TryLoad<engine::StyleSheet>(engine::StyleSheet::DefaultPath)) {
        return;
    }
    part.Object().AddComponent<engine::Styled>().SetStyle(style);
}

// Highlighted moves 12% towards white and pressed 20% towards black: a channel of 0.50 becomes
// 0.56 and 0.40.
engine::ColorBlock Tints(const Color& normal, const Color& disabled) {
    engine::ColorBlock colors;
    colors.NormalColor = normal;
    colors.HighlightedColor = glm::mix(normal, Color(1.0f), 0.12f);
    colors.PressedColor = glm::mix(normal, Color(0.0f, 0.0f, 0.0f, 1.0f), 0.2f);
    colors.DisabledColor = disabled;
    return colors;
}

}  // namespace

HouseAdOverlay& HouseAdOverlay::Create(engine::Scene& scene, engine::SceneCamera* camera) {
    SceneObject& root = scene.CreateObject("HouseAdOverlay");
    root.SetLayer("UI");
    root.SetActive(false);
    auto& overlay = root.AddComponent<HouseAdOverlay>();
    // Only a default: the click handler reads OpenLink at each click, so it can be replaced after
    // Create.
    overlay.OpenLink = &engine::SystemServices::OpenURL;
    overlay.Build(camera);
    return overlay;
}

void HouseAdOverlay::Build(engine::SceneCamera* camera) {
    SceneObject& root = Object();
    engine::Scene& scene = root.GetScene();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SortingOrder = SortingOrder;
    // A null camera is accepted and leaves the canvas without a world camera.
    if (camera != nullptr) {
        canvas.SetWorldCamera(camera);
    }
    root.AddComponent<engine::GraphicRaycaster>();
    engine::Transform& top = root.GetTransform();

    // Every press lands here or on the ad's own widgets, never on the game below.
    ApplyStyle(AddImage(scene, "Backdrop", top, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Backdrop), "Scrim");
    engine::Image& cardImage =
        AddImage(scene, "Card", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1376, 944}}, Card);
    ApplyStyle(cardImage, "Panel");
    engine::Transform& card = cardImage.GetTransform();

    // Hangs by its top centre 48 below the card's top, so it stays there when FitPicture shrinks
    // it. At full height it leaves 944 - 48 - 640 = 256 units below, and the title reaches up to
    // 136 + 96 = 232.
    _picture = &AddImage(scene, "Picture", card, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -48}, PictureBox}, Color(1.0f));
    _pictureButton = &_picture->Object().AddComponent<engine::Button>();
    _pictureButton->SetTargetGraphic(_picture);
    // A picture without a link is no button, and must not look greyed out for it.
    _pictureButton->SetColors(Tints(Color(1.0f), Color(1.0f)));
    ApplyStyle(*_picture, "AdPicture");
    // Reads _link at the time of the click, so this one handler serves each ad that is presented.
    _pictureButton->EventClick.Add([this] {
        if (!_link.empty() && OpenLink) {
            OpenLink(_link);
        }
    });

    // Stretched across the card less 96: 1376 - 96 = 1280, the width of the picture box.
    _title = &AddText(scene, "Title", card, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 136}, {-96, 96}}, 72, TitleColor);
    _body = &AddText(scene, "Text", card, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-96, 88}}, 36, BodyColor);
    ApplyStyle(*_title, "Title");
    ApplyStyle(*_body, "BodyMuted");

    // A child of the root and not of the card, so it keeps to the corner of the canvas, 48 in from
    // both edges.
    auto& closeImage = AddImage(scene, "Close", top, {{1, 1}, {1, 1}, {1, 1}, {-48, -48}, {112, 112}}, Color(1.0f));
    _closeImage = &closeImage;
    _close = &closeImage.Object().AddComponent<engine::Button>();
    _close->SetTargetGraphic(&closeImage);
    _close->SetColors(Tints(Accent, Waiting));
    ApplyStyle(*_close, "RoundPrimaryButton");
    _close->EventClick.Add([this] { Close(); });
    _countdown = &AddText(scene, "Label", closeImage.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 56,
                          TitleColor);
    ApplyStyle(*_countdown, "Glyph");
}

engine::RectTransform& HouseAdOverlay::PictureRect() const {
    return _picture->Rect();
}

void HouseAdOverlay::Present(const HouseAdContent& ad, std::function<void()> onClosed) {
    if (IsPresenting()) {
        // The platform asks IsPresenting first; a second ad would lose the first one's close.
        throw engine::Error("HouseAdOverlay::Present(): an ad is on screen already");
    }
    // From here on IsPresenting is true.
    _onClosed = std::move(onClosed);
    _link = ad.Link;
    // A negative wait counts as none.
    _secondsLeft = std::max(0.0f, ad.CloseAfterSeconds);
    // In the language the interface is drawn in; an ad is up for seconds, so it keeps that one.
    const std::string& language = engine::FontLibrary::Instance().Language();
    _title->SetText(ad.Title.In(language));
    _body->SetText(ad.Text.In(language));

    // The old texture goes only after the image has let go of its sprite.
    _picture->SetSprite(nullptr);
    // The sprite points at the texture, so it is destroyed first.
    _sprite.reset();
    _texture.reset();
    if (ad.Picture && ad.Picture->Width > 0) {
        _texture = std::make_unique<engine::Texture>(ad.Picture->Width, ad.Picture->Height, ad.Picture->Rgba);
        _texture->Name = "House ad " + ad.CreativeId;
        _sprite = std::make_unique<engine::Sprite>(_texture.get());
        _picture->SetSprite(_sprite.get());
        FitPicture(ad.Picture->Width, ad.Picture->Height);
    }
    _pictureButton->SetInteractable(!_link.empty());
    // Sets the label and the close button for the new wait before the overlay appears, so the last
    // ad's state is not seen.
    ShowCountdown();

    // One capture at most, since Close gives back exactly one. The pointer remembers which input
    // it was taken from.
    if (engine::Input::HasCurrent() && _capturedInput == nullptr) {
        _capturedInput = &engine::Input::Current();
        _capturedInput->AddCapture();
    }
    Object().SetActive(true);
}

// The whole picture, as large as the box allows, its shape kept.
void HouseAdOverlay::FitPicture(int width, int height) {
    // The smaller ratio wins, so neither side leaves the box: 1280x1280 gives min(1, 0.5) and
    // becomes 640x640. Small pictures grow: 640x320 gives 2 and becomes 1280x640. Both sides must
    // be above 0.
    const float scale = std::min(PictureBox.x / static_cast<float>(width), PictureBox.y / static_cast<float>(height));
    _picture->Rect().SetSizeDelta({std::floor(static_cast<float>(width) * scale),
                                   std::floor(static_cast<float>(height) * scale)});
}

// Rounded up, so 4.2 seconds left read as 5, and 0 or less comes only when the wait has fully run
// out.
int HouseAdOverlay::SecondsLeft() const {
    return static_cast<int>(std::ceil(_secondsLeft));
}

void HouseAdOverlay::Update() {
    // The frame that used up the wait has already put up the close sign, so there is nothing left
    // to do.
    if (_secondsLeft <= 0.0f) {
        return;
    }
    _secondsLeft -= engine::Time::DeltaTime();
    ShowCountdown();
    if (_secondsLeft > 0.0f && engine::MainLoop::HasCurrent()) {
        // The countdown moves on by itself: a frame when its number next changes.
        const double untilNextNumber = _secondsLeft - std::floor(_secondsLeft);
        // With 4.3 left the label reads 5 and turns to 4 in 0.3 seconds. At exactly 4.0 the
        // fraction is 0, so a whole second is asked for instead.
        engine::MainLoop::Current().Pacer().RequestFrameWithin(untilNextNumber > 0.0 ? untilNextNumber : 1.0);
    }
}

void HouseAdOverlay::ShowCountdown() {
    const int seconds = SecondsLeft();
    // Compared with <= because a long last frame can carry the count below 0.
    const bool closable = seconds <= 0;
    _close->SetInteractable(closable);
    // U+2715, the multiplication x: drawn by the interface's Latin face.
    _countdown->SetText(closable ? "\u2715" : std::to_string(seconds));
}

void HouseAdOverlay::Close() {
    // Checks the wait again, apart from the button's own state, and keeps a repeated call from
    // running an empty callback.
    if (!IsPresenting() || SecondsLeft() > 0) {
        return;
    }
    Object().SetActive(false);
    if (_capturedInput != nullptr) {
        _capturedInput->RemoveCapture();
        _capturedInput = nullptr;
    }
    // Moved out before the call, so IsPresenting is already false inside the callback and it may
    // present another ad at once.
    auto onClosed = std::move(_onClosed);
    // A moved-from std::function is in an unspecified state, and IsPresenting reads this one, so
    // it is emptied explicitly.
    _onClosed = nullptr;
    onClosed();
}

}  // namespace tessera::platform
