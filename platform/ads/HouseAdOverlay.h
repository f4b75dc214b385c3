#pragma once
// Shows a house ad over the whole game: a canvas drawn after every other one, a backdrop that
// takes every press, the ad's picture, title and text, and in the corner a countdown that turns
// into the close button once the creative's wait is over. While it is up the input is captured,
// so neither the wheel nor back reaches the screens and the board below. A picture with a link
// opens it when tapped. Built in code on the engine's interface widgets; the house ads platform
// calls it through IHouseAdPresenter.
#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "platform/ads/IHouseAdPresenter.h"

namespace tessera::engine {
class Button;
class Image;
class Input;
class RectTransform;
class Scene;
class SceneCamera;
class Text;
}  // namespace tessera::engine

namespace tessera::platform {

class HouseAdOverlay final : public engine::Component, public IHouseAdPresenter {
public:
    // Above every canvas the game makes.
    static constexpr int SortingOrder = 30000;

    // Makes the hidden overlay as a root of the scene, drawn by the interface camera. It lives as
    // long as the scene.
    static HouseAdOverlay& Create(engine::Scene& scene, engine::SceneCamera* camera);

    bool IsPresenting() const override { return static_cast<bool>(_onClosed); }
    void Present(const HouseAdContent& ad, std::function<void()> onClosed) override;

    // The whole seconds left before the ad may be closed (0 once it may).
    int SecondsLeft() const;
    engine::Button& CloseButton() const { return *_close; }
    engine::Button& PictureButton() const { return *_pictureButton; }
    engine::RectTransform& PictureRect() const;
    engine::Text& Title() const { return *_title; }
    engine::Text& CountdownText() const { return *_countdown; }

    // The link opener; the system's by default.
    std::function<bool(const std::string&)> OpenLink;

protected:
    void Update() override;

private:
    void Build(engine::SceneCamera* camera);
    void FitPicture(int width, int height);
    void ShowCountdown();
    void Close();

    engine::Image* _picture = nullptr;
    engine::Button* _pictureButton = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _body = nullptr;
    engine::Text* _countdown = nullptr;
    engine::Button* _close = nullptr;
    engine::Image* _closeImage = nullptr;

    std::unique_ptr<engine::Texture> _texture;
    std::unique_ptr<engine::Sprite> _sprite;
    std::string _link;
    float _secondsLeft = 0.0f;
    std::function<void()> _onClosed;
    engine::Input* _capturedInput = nullptr;
};

}  // namespace tessera::platform
