// The widget test screen: every widget on one canvas, drawn headless through the render system
// by a UI camera, saved to ui-widgets.png in the test output folder and checked pixel by pixel.
// Look at the picture after a change to the interface code.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/ui/WidgetScreenFixture.h"

namespace tessera::engine::test {

namespace {

class UiWidgetsRenderTest : public WidgetScreenFixture {};

}  // namespace

TEST_F(UiWidgetsRenderTest, TestScreenShowsEveryWidget) {
    BuildScreen();
    Frame();

    // Texts: every language drew glyphs (light pixels) inside its rectangle.
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        SCOPED_TRACE(LanguageLines[i].first);
        const RectInt rect = ScreenRect(_texts[i]->Rect());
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
    EXPECT_TRUE(Near(At(_sharp->Rect(), {0.05f, 0.5f}), stripeRed));
    EXPECT_TRUE(Near(At(_sharp->Rect(), {0.20f, 0.5f}), stripeGreen));
    EXPECT_TRUE(Near(At(_sharp->Rect(), {0.45f, 0.5f}), stripeRed));
    EXPECT_TRUE(Near(At(_sharp->Rect(), {0.70f, 0.5f}), stripeGreen));
    EXPECT_TRUE(Near(At(_sharp->Rect(), {0.95f, 0.5f}), stripeRed));
    // Blurred: the same picture, but soft where the stripes meet (at x = 0.125 of the image).
    int difference = 0;
    for (float x = 0.02f; x < 1.0f; x += 0.02f) {
        const Pixel a = At(_sharp->Rect(), {x, 0.5f});
        const Pixel b = At(_blurred->Rect(), {x, 0.5f});
        difference += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]);
    }
    EXPECT_GT(difference, 1000);
    const Pixel edge = At(_blurred->Rect(), {0.125f, 0.5f});
    EXPECT_GT(edge[0], 80);
    EXPECT_GT(edge[1], 80);

    // Buttons: normal tint, pressed darker, disabled grey.
    EXPECT_TRUE(Near(At(_buttons[0]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), ButtonNormal));
    EXPECT_TRUE(Near(At(_buttons[1]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), ButtonPressed));
    EXPECT_TRUE(Near(At(_buttons[2]->Object().GetComponent<Image>()->Rect(), {0.05f, 0.1f}), ButtonDisabled));

    // Slider: filled up to 30 %, handle at 30 %.
    EXPECT_TRUE(Near(At(*_sliderRect, {0.15f, 0.5f}), FillColor));
    EXPECT_TRUE(Near(At(*_sliderRect, {0.6f, 0.5f}), TrackColor));
    EXPECT_TRUE(Near(At(*_sliderRect, {0.3f, 0.5f}), Rgb(255, 255, 255)));  // tinted by its normal colour

    // Meshes: red in front where the pieces overlap, each alone where it is alone.
    const Vector2 overlap = Screen(*_slots[0], {0.5f, 0.5f}) + Vector2(0.0f, 0.0f);
    EXPECT_TRUE(Near(At(overlap), Red));
    EXPECT_TRUE(Near(At(overlap + Vector2(90.0f, 0.0f) * _canvas->ScaleFactor()), Yellow));
    EXPECT_TRUE(Near(At(Screen(*_slots[1], {0.5f, 0.5f})), Green));
    // The clipped piece shows inside the viewport and leaves no pixel outside it.
    const auto [inside, outside] = CountInsideOutside(Magenta, ScreenRect(*_viewport));
    EXPECT_GT(inside, 100);
    EXPECT_EQ(0, outside);

    const auto file = _pixels.Save("ui-widgets.png");
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // Scrolled to the end, the first slot's pieces leave the viewport entirely: nothing of the
    // red piece shows anywhere.
    _scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    const auto [redInside, redOutside] = CountInsideOutside(Red, ScreenRect(*_viewport));
    EXPECT_EQ(0, redInside + redOutside);
    const auto [magentaInside, magentaOutside] = CountInsideOutside(Magenta, ScreenRect(*_viewport));
    EXPECT_GT(magentaInside, inside);
    EXPECT_EQ(0, magentaOutside);
    _pixels.Save("ui-widgets-scrolled.png");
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
