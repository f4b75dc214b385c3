/*
 * Builds a canvas tree in a scene, runs it through the main loop and answers questions about the
 * pixels that come out. The constructor sets up the camera and canvas the other helpers depend on,
 * BuildScreen fills the canvas and keeps pointers to its parts, and Frame runs one loop frame and
 * copies the picture. At and CountInsideOutside read that copy, so a test calls Frame after a
 * change and before it looks at pixels. Screen and ScreenRect join the two sides by projecting a
 * rectangle's geometry to pixel positions.
 */
#pragma once
// The widget test screen: every widget on one canvas (texts in ten languages, tiled and blurred
// pictures, buttons, a slider, a scroll view of slots holding meshes), drawn headless through the
// render system by a UI camera, with helpers that read the drawn pixels where a rectangle shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

namespace tessera::engine::test {

// Maps channels from 0..255 to 0..1 with full alpha and does not clamp. Near multiplies by 255 and
// rounds, so a channel written here as 200 (about 0.784) is compared as 200 again.
inline Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

class WidgetScreenFixture : public testing::Test {
protected:
    // The window size, and also the bounds of the scan in CountInsideOutside. The placements
    // further down are in canvas units and turn into pixels only through Screen.
    static constexpr int Width = 1280;
    static constexpr int Height = 720;
    using Pixel = tests::FramePixels::Rgba;

    // Magenta goes to the clipped piece alone, so counting magenta pixels inside and outside the
    // viewport's rectangle shows whether clipping works.
    static inline const Color Magenta = Rgb(255, 0, 255);
    static inline const Color Red = Rgb(255, 0, 0);
    static inline const Color Yellow = Rgb(255, 255, 0);
    static inline const Color Green = Rgb(0, 200, 0);
    // Any two of these four differ by at least 30 in some channel, well over Near's default
    // tolerance of 8, so one state cannot pass for another. Hovered and disabled share a red of
    // 110 and are told apart by green and blue.
    static inline const Color ButtonNormal = Rgb(70, 130, 220);
    static inline const Color ButtonHovered = Rgb(110, 170, 250);
    static inline const Color ButtonPressed = Rgb(30, 60, 120);
    static inline const Color ButtonDisabled = Rgb(110, 110, 110);
    static inline const Color TrackColor = Rgb(90, 90, 90);
    static inline const Color FillColor = Rgb(250, 190, 40);
    static inline const Color SlotColor = Rgb(60, 60, 70);
    // The slider tints its handle: white at rest, the default pressed grey while held.
    static inline const Color HandleColor = Rgb(255, 255, 255);
    static inline const Color HandlePressed = Rgb(199, 199, 199);

    // Pairs of a language tag and the line shown in it. BuildTexts walks them in order, so
    // _texts[i] shows LanguageLines[i].
    static inline const std::pair<const char*, const char*> LanguageLines[] = {
        {"en", "English: Puzzle complete! Next level"},
        {"ru", "Русский: Пазл собран! Следующий уровень"},
        {"fr", "Français : Félicitations ! Niveau suivant"},
        {"de", "Deutsch: Glückwunsch! Nächstes Level, Größe"},
        {"it", "Italiano: Complimenti! Livello successivo"},
        {"ja", "日本語：パズル完成！次のレベルへ"},
        {"pl", "Polski: Gratulacje! Zażółć gęślą jaźń"},
        {"es", "Español: ¡Felicidades! ¿Siguiente nivel?"},
        {"tr", "Türkçe: Tebrikler! İstanbul, şeker, çiçek"},
        {"zh-Hans", "简体中文：拼图完成！下一关"},
    };

    WidgetScreenFixture() {
        _scene.Attach(_loop);
        SceneObject& cameraObject = _scene.CreateObject("UICamera");
        cameraObject.SetLayer("UI");
        _camera = &cameraObject.AddComponent<SceneCamera>();
        // The camera draws the "UI" layer only, which is why Add and AddMesh put each new object
        // on that layer; an object left off it would not appear in the picture.
        _camera->SetCullingLayers({"UI"});
        _camera->Camera().BackgroundColor = Rgb(30, 30, 40);

        _canvasObject.SetLayer("UI");
        _canvas = &_canvasObject.AddComponent<Canvas>();
        _canvasObject.AddComponent<GraphicRaycaster>();
        // Screen projects through this same camera, so the canvas and the pixel lookups have to
        // keep sharing it.
        _canvas->SetWorldCamera(_camera);
        _unlit = Shader::Load("Shaders/Unlit");
    }

    // Sizes follow the anchors: where they coincide, SizeDelta is the size itself; where they
    // stretch, it is added to the parent's span. Anchors {0,0} to {1,1} with a zero delta
    // therefore fill the parent, as the background does.
    RectTransform& Add(const std::string& name, RectTransform& parent, const Placement& placement) {
        SceneObject& object = _scene.CreateObject(name, &parent.GetTransform());
        object.SetLayer("UI");
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(placement.AnchorMin, placement.AnchorMax);
        rect.SetPivot(placement.Pivot);
        rect.SetAnchoredPosition(placement.Position);
        rect.SetSizeDelta(placement.SizeDelta);
        return rect;
    }

    Image& AddImage(const std::string& name, RectTransform& parent, const Placement& placement, Color color) {
        Image& image = Add(name, parent, placement).Object().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // A square quad mesh centred on its object, in canvas units.
    MeshRenderer& AddMesh(const std::string& name, RectTransform& parent, Vector3 position, float size,
                          Color color) {
        SceneObject& object = _scene.CreateObject(name, &parent.GetTransform());
        object.SetLayer("UI");
        object.GetTransform().SetLocalPosition(position);
        // The renderer is given raw pointers, so the fixture owns mesh and material. Holding them
        // by unique_ptr keeps their addresses fixed when the vectors grow for the next piece.
        _meshes.push_back(Mesh::Quad({size, size}));
        _meshes.back()->Name = "Test piece";
        // Each piece gets a material of its own over the one shared shader; with a common
        // material, setting the colour of one piece would recolour the others.
        _materials.push_back(std::make_unique<Material>(_unlit.get()));
        _materials.back()->SetColor(color);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(_meshes.back().get());
        renderer.SetSharedMaterial(_materials.back().get());
        return renderer;
    }

    // Builds the whole screen. The second button shows its pressed look, the third is disabled.
    void BuildScreen() {
        // The background is added first because later siblings are drawn over earlier ones. Call
        // this once per test: a second call would append to _texts, _buttons and _slots and shift
        // what their indexes mean.
        RectTransform& root = _canvas->Rect();
        AddImage("Background", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Rgb(40, 50, 70));
        BuildTexts(root);
        BuildPictures(root);
        BuildButtons(root);
        BuildSlider(root);
        BuildScrollView(root);
    }

    // The copy stays as it is until the next call, so a change made after it is not seen by At or
    // CountInsideOutside.
    void Frame() {
        _loop.RunFrame();
        _pixels = tests::FramePixels::Read(_device);
    }

    // The pixel at a screen point, origin bottom-left.
    Pixel At(Vector2 screen) const { return _pixels.At(screen); }
    // Where the UI camera shows a point of a rectangle, given as a fraction of its size.
    Vector2 Screen(const RectTransform& rect, Vector2 fraction) const {
        const Rect& r = rect.GetRect();
        // The rectangle is relative to the pivot. A 300 by 100 button with its pivot at the upper
        // right has X -300 and Y -100, so the fraction {0.5, 0.5} gives the local point (-150,
        // -50), its centre.
        const Vector3 local(r.X + r.Width * fraction.x, r.Y + r.Height * fraction.y, 0.0f);
        return RectTransformUtility::WorldToScreenPoint(&_camera->Camera(),
                                                        rect.GetTransform().TransformPoint(local));
    }
    // The position comes from the rectangle as it is now, the pixel from the last Frame. After
    // moving a rectangle, run a frame before asking.
    Pixel At(const RectTransform& rect, Vector2 fraction) const { return At(Screen(rect, fraction)); }

    // Compares red, green and blue separately and ignores alpha; the tolerance is inclusive. For a
    // wanted 200 with the default of 8, 192 passes and 191 fails.
    static bool Near(const Pixel& pixel, const Color& color, int tolerance = 8) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(pixel[static_cast<std::size_t>(i)] -
                         static_cast<int>(std::lround(color[i] * 255.0f))) > tolerance) {
                return false;
            }
        }
        return true;
    }

    // Takes the projected lower-left and upper-right corners, so it fits rectangles that are not
    // rotated. The size is rounded from the exact difference, not from the rounded corners: 10.4
    // to 20.6 gives X 10 and width 10.
    RectInt ScreenRect(const RectTransform& rect) const {
        const Vector2 min = Screen(rect, {0, 0});
        const Vector2 max = Screen(rect, {1, 1});
        return {static_cast<int>(std::lround(min.x)), static_cast<int>(std::lround(min.y)),
                static_cast<int>(std::lround(max.x - min.x)), static_cast<int>(std::lround(max.y - min.y))};
    }

    // Pixels of a colour, split by whether they lie inside a screen rectangle.
    std::pair<int, int> CountInsideOutside(const Color& color, const RectInt& rect) const {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                // The tolerance is tighter than Near's default, so that pixels blended at an edge
                // mostly drop out and nearly pure ones are counted.
                if (!Near(_pixels.At(x, y), color, 2)) {
                    continue;
                }
                // The right and upper bounds are exclusive: X 10 with width 5 covers the columns
                // 10 to 14.
                const bool in = x >= rect.X && x < rect.XMax() && y >= rect.Y && y < rect.YMax();
                (in ? inside : outside) += 1;
            }
        }
        return {inside, outside};
    }

    // Members are built in the order they are declared, and that order matters: the device takes
    // the window, the render system takes the loop and the device, and the canvas object is
    // created from the scene.
    MainLoop _loop{tests::FixedSteps()};
    Window _window{WindowOptions{.Width = Width, .Height = Height, .Headless = true, .VSync = false}};
    GlRenderDevice _device{_window};
    RenderSystem _renderSystem{_loop, _device, [this](int& w, int& h) {
                                   w = _window.Width();
                                   h = _window.Height();
                               }};
    Scene _scene;
    SceneObject& _canvasObject = _scene.CreateObject("Canvas");
    Canvas* _canvas = nullptr;
    SceneCamera* _camera = nullptr;
    std::unique_ptr<Shader> _unlit;
    std::vector<std::unique_ptr<Mesh>> _meshes;
    std::vector<std::unique_ptr<Material>> _materials;
    // Holds no pixels until the first Frame replaces it.
    tests::FramePixels _pixels{0, 0, {}};

    // The screen's parts, set by BuildScreen.
    std::vector<Text*> _texts;
    std::unique_ptr<Texture> _stripes;
    std::unique_ptr<Sprite> _stripesSprite;
    Image* _sharp = nullptr;
    Image* _blurred = nullptr;
    std::vector<Button*> _buttons;
    RectTransform* _sliderRect = nullptr;
    Image* _fill = nullptr;
    Image* _handle = nullptr;
    Slider* _slider = nullptr;
    RectTransform* _viewport = nullptr;
    RectTransform* _content = nullptr;
    ScrollView* _scroll = nullptr;
    std::vector<RectTransform*> _slots;

private:
    // Texts in all ten languages, stacked by a vertical layout.
    void BuildTexts(RectTransform& root) {
        // Anchored and pivoted at the canvas's upper left, so the position (40, -40) is an inset:
        // 40 to the right and 40 down.
        RectTransform& column = Add("Languages", root, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {820, 1000}});
        auto& columnLayout = column.Object().AddComponent<VerticalLayoutGroup>();
        columnLayout.SetSpacing(12);
        // With height and width under the layout's control, the texts can be added with an empty
        // placement; the column sizes and stacks them.
        columnLayout.SetChildControlHeight(true);
        columnLayout.SetChildControlWidth(true);
        columnLayout.SetChildForceExpandWidth(true);
        for (const auto& [tag, line] : LanguageLines) {
            RectTransform& rect = Add(std::string("Text ") + tag, column, {});
            auto& text = rect.Object().AddComponent<Text>();
            text.SetLanguage(tag);
            text.SetFontSize(38);
            text.SetText(line);
            _texts.push_back(&text);
        }
    }

    // A picture of two stripes, tiled twice and moved a quarter, sharp and blurred.
    void BuildPictures(RectTransform& root) {
        // Two RGBA texels, one reddish and one greenish, 2 x 1 x 4 = 8 bytes. Point filtering
        // keeps the border between the stripes hard, and Repeat is needed because the tiling below
        // reads past the texture's edge.
        _stripes =
            std::make_unique<Texture>(2, 1, std::vector<std::uint8_t>{220, 40, 40, 255, 40, 200, 60, 255},
                                      TextureOptions{TextureFilter::Point, TextureWrap::Repeat});
        _stripesSprite = std::make_unique<Sprite>(_stripes.get());
        _sharp =
            &AddImage("Sharp", root, {{1, 1}, {1, 1}, {1, 1}, {-560, -40}, {480, 240}}, Rgb(255, 255, 255));
        _blurred =
            &AddImage("Blurred", root, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {480, 240}}, Rgb(255, 255, 255));
        for (Image* image : {_sharp, _blurred}) {
            image->SetSprite(_stripesSprite.get());
            // Across the image the horizontal coordinate runs from 0.25 to 2.25 instead of 0 to 1,
            // so it starts halfway through the first stripe: 60 of the 480 units, and after that
            // each full stripe is 120 wide.
            image->SetTilingAndOffset({2, 1}, {0.25f, 0});
        }
        // Blur is the only setting in which the two pictures differ, so the same fraction of both
        // rectangles can be compared directly.
        _blurred->SetBlur(0.1f);
    }

    // Buttons: normal, pressed, disabled; each with a label.
    void BuildButtons(RectTransform& root) {
        for (int i = 0; i < 3; ++i) {
            // The right edges land at -720, -380 and -40; a step of 340 with a width of 300 leaves
            // gaps of 40. The white is only a starting colour, since the button writes its state
            // colour into the image.
            Image& image = AddImage(
                "Button" + std::to_string(i), root,
                {{1, 1}, {1, 1}, {1, 1}, {-40.0f - 340.0f * static_cast<float>(2 - i), -330}, {300, 100}},
                Rgb(255, 255, 255));
            image.SetMaterial(Graphic::DefaultMaterial());
            auto& button = image.Object().AddComponent<Button>();
            ColorBlock colors;
            colors.NormalColor = ButtonNormal;
            colors.HighlightedColor = ButtonHovered;
            colors.PressedColor = ButtonPressed;
            colors.DisabledColor = ButtonDisabled;
            button.SetColors(colors);
            auto& label = Add("Label", image.Rect(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                              .Object()
                              .AddComponent<Text>();
            label.SetText(i == 0 ? "Play" : i == 1 ? "Pressed" : "Disabled");
            label.SetFontSize(40);
            label.SetAlignment(TextAnchor::MiddleCenter);
            _buttons.push_back(&button);
        }
        // The press is aimed at the second button's centre and carries the camera that Screen
        // projected with. No release follows, so the button keeps its pressed look in later
        // frames.
        PointerEventData press;
        press.Position = Screen(_buttons[1]->Object().GetComponent<Image>()->Rect(), {0.5f, 0.5f});
        press.PressEventCamera = &_camera->Camera();
        _buttons[1]->OnPointerDown(press);
        _buttons[2]->SetInteractable(false);
    }

    // A slider at 30 %.
    void BuildSlider(RectTransform& root) {
        _sliderRect = &Add("Slider", root, {{1, 1}, {1, 1}, {1, 1}, {-40, -480}, {1000, 40}});
        AddImage("Track", *_sliderRect, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, TrackColor);
        // Fill and handle start with both anchors at the left edge; the slider moves them from
        // there. The handle's 30 by 30 is added to its anchored span, which makes it 30 wide but
        // 40 + 30 = 70 high.
        _fill = &AddImage("Fill", *_sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, FillColor);
        _handle = &AddImage("Handle", *_sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, 30}},
                            Rgb(240, 240, 240));
        _slider = &_sliderRect->Object().AddComponent<Slider>();
        // Both rectangles are connected before the value is set, so setting 0.3 on the 1000-wide
        // track gives a fill 300 wide and a handle centred at its end.
        _slider->SetFillRect(&_fill->Rect());
        _slider->SetHandleRect(&_handle->Rect());
        _slider->SetTargetGraphic(_handle);
        _slider->SetValue(0.3f);
    }

    // A scroll view of slots holding meshes; the list (820 high) is longer than the viewport (460).
    void BuildScrollView(RectTransform& root) {
        _viewport = &Add("Scroll", root, {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {1000, 460}});
        _viewport->Object().AddComponent<Image>().SetColor(Rgb(20, 20, 25));
        _viewport->Object().AddComponent<RectMask>();
        // Stretched along the viewport's top with its pivot there too, so the list grows
        // downwards. Its height starts at 0 and comes from the fitter: 20 + 4 x 180 + 3 x 20 + 20
        // = 820.
        _content = &Add("Content", *_viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        auto& list = _content->Object().AddComponent<VerticalLayoutGroup>();
        list.SetSpacing(20);
        list.SetPadding({20, 20, 20, 20});
        list.SetChildControlWidth(true);
        list.SetChildForceExpandWidth(true);
        _content->Object().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        _scroll = &_viewport->Object().AddComponent<ScrollView>();
        _scroll->SetContent(_content);
        // Measured down from the list's top, slot i covers 20 + 200i to 200 + 200i. Unscrolled,
        // the 460-high viewport shows two whole slots and the top 40 of the third. The clipped
        // piece, centred 60 below the third slot's middle at 510, spans 450 to 690, so only a
        // strip 10 high shows.
        for (int i = 0; i < 4; ++i) {
            Image& slot = AddImage("Slot" + std::to_string(i), *_content,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 180}}, SlotColor);
            slot.Object().AddComponent<LayoutElement>().SetPreferredHeight(180.0f);
            _slots.push_back(&slot.Rect());
        }
        // Two overlapping pieces in the first slot: sibling order puts yellow last, but red is
        // nearer (more negative z), so red must show where they overlap.
        AddMesh("Red piece", *_slots[0], {-60, 0, -20}, 160, Red);
        // Red covers x from -140 to 20 and yellow from -40 to 120, so the contested strip is 60
        // wide, from -40 to 20 about the slot's centre.
        AddMesh("Yellow piece", *_slots[0], {40, 0, -10}, 160, Yellow);
        // A piece hanging out of the third slot past the viewport's right and lower edges: clipped.
        AddMesh("Clipped piece", *_slots[2], {420, -60, -10}, 240, Magenta);
        // Lies fully inside its slot, 250 to 370 below the list's top, and so is visible without
        // scrolling.
        AddMesh("Green piece", *_slots[1], {0, 0, -10}, 120, Green);
    }
};

}  // namespace tessera::engine::test
