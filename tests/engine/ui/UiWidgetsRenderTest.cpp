// The widget test screen: every widget on one canvas, drawn headless through the render system
// by a UI camera, saved to /tmp/ui-widgets.png and checked pixel by pixel. Look at the picture
// after a change to the interface code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Screenshot.h"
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

namespace tessera::engine::test {

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

using Pixel = std::array<int, 4>;

Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

const Color Magenta = Rgb(255, 0, 255);
const Color Red = Rgb(255, 0, 0);
const Color Yellow = Rgb(255, 255, 0);
const Color Green = Rgb(0, 200, 0);

const std::pair<const char*, const char*> LanguageLines[] = {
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

WindowOptions Headless() {
    WindowOptions options;
    options.Width = Width;
    options.Height = Height;
    options.Headless = true;
    options.VSync = false;
    return options;
}

MainLoopOptions FixedFrames() {
    MainLoopOptions options;
    options.FixedFrameStep = 1.0f / 60.0f;
    return options;
}

// A quad mesh centred on its object, in canvas units.
std::unique_ptr<Mesh> PieceMesh(float size) {
    auto mesh = Mesh::Quad({size, size});
    mesh->Name = "Test piece";
    return mesh;
}

class UiWidgetsRenderTest : public testing::Test {
protected:
    UiWidgetsRenderTest() {
        _scene.Attach(_loop);
        SceneObject& cameraObject = _scene.CreateObject("UICamera");
        cameraObject.SetLayer("UI");
        _camera = &cameraObject.AddComponent<SceneCamera>();
        _camera->SetCullingLayers({"UI"});
        _camera->Camera().BackgroundColor = Rgb(30, 30, 40);

        _canvasObject.SetLayer("UI");
        _canvas = &_canvasObject.AddComponent<Canvas>();
        _canvasObject.AddComponent<GraphicRaycaster>();
        _canvas->SetWorldCamera(_camera);
        _unlit = Shader::Load("Shaders/Unlit");
    }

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

    MeshRenderer& AddMesh(const std::string& name, RectTransform& parent, Vector3 position, float size,
                          Color color) {
        SceneObject& object = _scene.CreateObject(name, &parent.GetTransform());
        object.SetLayer("UI");
        object.GetTransform().SetLocalPosition(position);
        _meshes.push_back(PieceMesh(size));
        _materials.push_back(std::make_unique<Material>(_unlit.get()));
        _materials.back()->SetColor(color);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(_meshes.back().get());
        renderer.SetSharedMaterial(_materials.back().get());
        return renderer;
    }

    void Frame() {
        _loop.RunFrame();
        _pixels = _window.ReadPixels();
    }

    // The pixel where the UI camera shows a world point (the picture is stored top row first).
    Pixel At(Vector2 screen) const {
        const int x = std::clamp(static_cast<int>(std::floor(screen.x)), 0, Width - 1);
        const int y = std::clamp(Height - 1 - static_cast<int>(std::floor(screen.y)), 0, Height - 1);
        const std::size_t offset = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {_pixels[offset], _pixels[offset + 1], _pixels[offset + 2], _pixels[offset + 3]};
    }
    Vector2 Screen(const RectTransform& rect, Vector2 fraction) const {
        const Rect& r = rect.GetRect();
        const Vector3 local(r.X + r.Width * fraction.x, r.Y + r.Height * fraction.y, 0.0f);
        return RectTransformUtility::WorldToScreenPoint(&_camera->Camera(),
                                                        rect.GetTransform().TransformPoint(local));
    }
    Pixel At(const RectTransform& rect, Vector2 fraction) const { return At(Screen(rect, fraction)); }

    static bool Near(const Pixel& pixel, const Color& color, int tolerance = 8) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(pixel[static_cast<std::size_t>(i)] -
                         static_cast<int>(std::lround(color[i] * 255.0f))) > tolerance) {
                return false;
            }
        }
        return true;
    }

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
                const int screenY = Height - 1 - y;
                const std::size_t offset =
                    (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
                const Pixel pixel{_pixels[offset], _pixels[offset + 1], _pixels[offset + 2], 255};
                if (!Near(pixel, color, 2)) {
                    continue;
                }
                const bool in = x >= rect.X && x < rect.XMax() && screenY >= rect.Y && screenY < rect.YMax();
                (in ? inside : outside) += 1;
            }
        }
        return {inside, outside};
    }

    MainLoop _loop{FixedFrames()};
    Window _window{Headless()};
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
    std::vector<std::uint8_t> _pixels;
};

}  // namespace

TEST_F(UiWidgetsRenderTest, TestScreenShowsEveryWidget) {
    RectTransform& root = _canvas->Rect();
    AddImage("Background", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Rgb(40, 50, 70));

    // Texts in all ten languages, stacked by a vertical layout.
    RectTransform& column = Add("Languages", root, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {820, 1000}});
    auto& columnLayout = column.Object().AddComponent<VerticalLayoutGroup>();
    columnLayout.SetSpacing(12);
    columnLayout.SetChildControlHeight(true);
    columnLayout.SetChildControlWidth(true);
    columnLayout.SetChildForceExpandWidth(true);
    std::vector<Text*> texts;
    for (const auto& [tag, line] : LanguageLines) {
        RectTransform& rect = Add(std::string("Text ") + tag, column, {});
        auto& text = rect.Object().AddComponent<Text>();
        text.SetLanguage(tag);
        text.SetFontSize(38);
        text.SetText(line);
        texts.push_back(&text);
    }

    // A picture of two stripes, tiled twice and moved a quarter, sharp and blurred.
    Texture stripes(2, 1, {220, 40, 40, 255, 40, 200, 60, 255}, {TextureFilter::Point, TextureWrap::Repeat});
    Sprite stripesSprite(&stripes);
    Image& sharp =
        AddImage("Sharp", root, {{1, 1}, {1, 1}, {1, 1}, {-560, -40}, {480, 240}}, Rgb(255, 255, 255));
    Image& blurred =
        AddImage("Blurred", root, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {480, 240}}, Rgb(255, 255, 255));
    for (Image* image : {&sharp, &blurred}) {
        image->SetSprite(&stripesSprite);
        image->SetTilingAndOffset({2, 1}, {0.25f, 0});
    }
    blurred.SetBlur(0.1f);

    // Buttons: normal, pressed, disabled; each with a label.
    std::vector<Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        Image& image = AddImage(
            "Button" + std::to_string(i), root,
            {{1, 1}, {1, 1}, {1, 1}, {-40.0f - 340.0f * static_cast<float>(2 - i), -330}, {300, 100}},
            Rgb(255, 255, 255));
        image.SetMaterial(Graphic::DefaultMaterial());
        auto& button = image.Object().AddComponent<Button>();
        ColorBlock colors;
        colors.NormalColor = Rgb(70, 130, 220);
        colors.PressedColor = Rgb(30, 60, 120);
        colors.DisabledColor = Rgb(110, 110, 110);
        button.SetColors(colors);
        auto& label = Add("Label", image.Rect(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                          .Object()
                          .AddComponent<Text>();
        label.SetText(i == 0 ? "Play" : i == 1 ? "Pressed" : "Disabled");
        label.SetFontSize(40);
        label.SetAlignment(TextAnchor::MiddleCenter);
        buttons.push_back(&button);
    }
    PointerEventData press;
    press.Position = Screen(buttons[1]->Object().GetComponent<Image>()->Rect(), {0.5f, 0.5f});
    press.PressEventCamera = &_camera->Camera();
    buttons[1]->OnPointerDown(press);
    buttons[2]->SetInteractable(false);

    // A slider at 30 %.
    RectTransform& sliderRect = Add("Slider", root, {{1, 1}, {1, 1}, {1, 1}, {-40, -480}, {1000, 40}});
    AddImage("Track", sliderRect, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Rgb(90, 90, 90));
    Image& fill =
        AddImage("Fill", sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Rgb(250, 190, 40));
    Image& handle =
        AddImage("Handle", sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, 30}}, Rgb(240, 240, 240));
    auto& slider = sliderRect.Object().AddComponent<Slider>();
    slider.SetFillRect(&fill.Rect());
    slider.SetHandleRect(&handle.Rect());
    slider.SetTargetGraphic(&handle);
    slider.SetValue(0.3f);

    // A scroll view of slots holding meshes; the list is longer than the viewport.
    RectTransform& viewport = Add("Scroll", root, {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {1000, 460}});
    viewport.Object().AddComponent<Image>().SetColor(Rgb(20, 20, 25));
    viewport.Object().AddComponent<RectMask>();
    RectTransform& content = Add("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& list = content.Object().AddComponent<VerticalLayoutGroup>();
    list.SetSpacing(20);
    list.SetPadding({20, 20, 20, 20});
    list.SetChildControlWidth(true);
    list.SetChildForceExpandWidth(true);
    content.Object().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    auto& scroll = viewport.Object().AddComponent<ScrollView>();
    scroll.SetContent(&content);
    std::vector<RectTransform*> slots;
    for (int i = 0; i < 4; ++i) {
        Image& slot = AddImage("Slot" + std::to_string(i), content,
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 180}}, Rgb(60, 60, 70));
        slot.Object().AddComponent<LayoutElement>().SetPreferredHeight(180.0f);
        slots.push_back(&slot.Rect());
    }
    // Two overlapping pieces in the first slot: sibling order puts yellow last, but red is
    // nearer (more negative z), so red must show where they overlap.
    AddMesh("Red piece", *slots[0], {-60, 0, -20}, 160, Red);
    AddMesh("Yellow piece", *slots[0], {40, 0, -10}, 160, Yellow);
    // A piece hanging out of the third slot past the viewport's right and lower edges: clipped.
    AddMesh("Clipped piece", *slots[2], {420, -60, -10}, 240, Magenta);
    AddMesh("Green piece", *slots[1], {0, 0, -10}, 120, Green);

    Frame();

    // Texts: every language drew glyphs (light pixels) inside its rectangle.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(LanguageLines[i].first);
        const RectInt rect = ScreenRect(texts[i]->Rect());
        EXPECT_GT(rect.Width, 100);
        int light = 0;
        for (int y = rect.Y; y < rect.YMax(); ++y) {
            for (int x = rect.X; x < rect.X + rect.Width; ++x) {
                const Pixel p = At(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                light += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(light, 100);
    }

    // Tiling and offset: u = 2x + 0.25 over the image, red where frac(u) < 0.5.
    const Color stripeRed = Rgb(220, 40, 40);
    const Color stripeGreen = Rgb(40, 200, 60);
    EXPECT_TRUE(Near(At(sharp.Rect(), {0.05f, 0.5f}), stripeRed));
    EXPECT_TRUE(Near(At(sharp.Rect(), {0.20f, 0.5f}), stripeGreen));
    EXPECT_TRUE(Near(At(sharp.Rect(), {0.45f, 0.5f}), stripeRed));
    EXPECT_TRUE(Near(At(sharp.Rect(), {0.70f, 0.5f}), stripeGreen));
    EXPECT_TRUE(Near(At(sharp.Rect(), {0.95f, 0.5f}), stripeRed));
    // Blurred: the same picture, but soft where the stripes meet (at x = 0.125 of the image).
    int difference = 0;
    for (float x = 0.02f; x < 1.0f; x += 0.02f) {
        const Pixel a = At(sharp.Rect(), {x, 0.5f});
        const Pixel b = At(blurred.Rect(), {x, 0.5f});
        difference += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]);
    }
    EXPECT_GT(difference, 1000);
    const Pixel edge = At(blurred.Rect(), {0.125f, 0.5f});
    EXPECT_GT(edge[0], 80);
    EXPECT_GT(edge[1], 80);

    // Buttons: normal tint, pressed darker, disabled grey.
    EXPECT_TRUE(
        Near(At(buttons[0]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), Rgb(70, 130, 220)));
    EXPECT_TRUE(
        Near(At(buttons[1]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), Rgb(30, 60, 120)));
    EXPECT_TRUE(
        Near(At(buttons[2]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), Rgb(110, 110, 110)));

    // Slider: filled up to 30 %, handle at 30 %.
    EXPECT_TRUE(Near(At(sliderRect, {0.15f, 0.5f}), Rgb(250, 190, 40)));
    EXPECT_TRUE(Near(At(sliderRect, {0.6f, 0.5f}), Rgb(90, 90, 90)));
    EXPECT_TRUE(Near(At(sliderRect, {0.3f, 0.5f}), Rgb(255, 255, 255)));  // tinted by its normal colour

    // Meshes: red in front where the pieces overlap, each alone where it is alone.
    const Vector2 overlap = Screen(*slots[0], {0.5f, 0.5f}) + Vector2(0.0f, 0.0f);
    EXPECT_TRUE(Near(At(overlap), Red));
    EXPECT_TRUE(Near(At(overlap + Vector2(90.0f, 0.0f) * _canvas->ScaleFactor()), Yellow));
    EXPECT_TRUE(Near(At(Screen(*slots[1], {0.5f, 0.5f})), Green));
    // The clipped piece shows inside the viewport and leaves no pixel outside it.
    const auto [inside, outside] = CountInsideOutside(Magenta, ScreenRect(viewport));
    EXPECT_GT(inside, 100);
    EXPECT_EQ(0, outside);

    const auto file = std::filesystem::path("/tmp/ui-widgets.png");
    Screenshot::SavePng(file, Width, Height, _pixels);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // Scrolled to the end, the first slot's pieces leave the viewport entirely: nothing of the
    // red piece shows anywhere.
    scroll.SetVerticalNormalizedPosition(0.0f);
    Frame();
    const auto [redInside, redOutside] = CountInsideOutside(Red, ScreenRect(viewport));
    EXPECT_EQ(0, redInside + redOutside);
    const auto [magentaInside, magentaOutside] = CountInsideOutside(Magenta, ScreenRect(viewport));
    EXPECT_GT(magentaInside, inside);
    EXPECT_EQ(0, magentaOutside);
    Screenshot::SavePng("/tmp/ui-widgets-scrolled.png", Width, Height, _pixels);
}

// The canvas follows the window: at another size it lays itself out again and keeps its height.
TEST_F(UiWidgetsRenderTest, CanvasLaysOutAgainWhenTheWindowIsResized) {
    RectTransform& corner = Add("Corner", _canvas->Rect(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}});
    corner.Object().AddComponent<Image>().SetColor(Magenta);
    Frame();
    EXPECT_TRUE(Near(At({Width - 5.0f, Height - 5.0f}), Magenta));
    _window.EventResized.Invoke(800, 720);
    EXPECT_NEAR(800.0f * 1.5f, _canvas->Rect().Width(), 0.01f);
    EXPECT_NEAR(1080.0f, _canvas->Rect().Height(), 0.01f);
}

}  // namespace tessera::engine::test
