// The interface's style sheet: palette names, styles built on other styles, errors that name the
// place, and a template whose objects take their looks from the sheet through Styled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/runtime/Errors.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/Styled.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTree.h"

namespace tessera::engine::test {

namespace {

const char* const SheetText = R"({
  "Colors": {"Accent": "#BD4D12", "Ink": [0.9, 0.9, 0.8, 1], "Dim": "#00000080"},
  "Styles": {
    "Button": {"CornerRadius": 16, "PressedScale": 0.95},
    "Primary": {"Base": "Button", "Colors": {"NormalColor": "Accent", "HighlightedColor": "#C75214",
                                             "PressedColor": [0.5, 0.2, 0.05], "DisabledColor": "Dim"}},
    "Round": {"Base": "Primary", "CornerRadius": 999},
    "Title": {"FontSize": 72, "Color": "Ink"},
    "Shadow": {"Color": "Dim", "CornerRadius": 40, "EdgeSoftness": 24}
  }
})";

// Bytes become fractions of 255, so 0x80 gives about 0.502. The default alpha of 255 matches a hex
// colour written without its last two digits.
Color Hex(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// The tolerance absorbs float rounding but is far below one byte step (1/255, about 0.0039), so a
// channel off by a single step still fails.
void ExpectColor(const Color& expected, const Color& actual) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(expected[i], actual[i], 1e-4f) << "channel " << i;
    }
}

// Throws instead of handing back null, so a missing component ends the test with the object's name
// rather than a crash at the first use.
template <class T>
T& The(const SceneObject& object) {
    T* found = object.GetComponent<T>();
    if (found == nullptr) {
        throw std::runtime_error(object.Name + " has no such component");
    }
    return *found;
}

// The parsed sheet is dropped, since only the failure matters here. An exception that is not an
// Error passes through and fails the calling test.
std::string ParseError(const char* text) {
    try {
        StyleSheet::Parse("Tests/Sheet", nlohmann::json::parse(text));
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(StyleSheetTest, StylesReadPaletteNamesAndOverrideOnlyWhatTheyGiveOverTheirBase) {
    const auto sheet = StyleSheet::Parse("Tests/Sheet", nlohmann::json::parse(SheetText));
    const Style& round = sheet->Find("Round");
    // ASSERT rather than EXPECT: the lines below dereference the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(round.Colors.has_value());
    ExpectColor(Hex(0xBD, 0x4D, 0x12), round.Colors->NormalColor);
    ExpectColor(Hex(0xC7, 0x52, 0x14), round.Colors->HighlightedColor);
    // The sheet gives three numbers here, and the missing alpha reads as 1.
    ExpectColor({0.5f, 0.2f, 0.05f, 1.0f}, round.Colors->PressedColor);
    ExpectColor(Hex(0, 0, 0, 0x80), round.Colors->DisabledColor);
    EXPECT_EQ(999.0f, round.CornerRadius);  // its own
    EXPECT_EQ(0.95f, round.PressedScale);   // from Button, through Primary
    // No style in the chain gives a font size, so the field stays empty instead of taking a
    // default.
    EXPECT_FALSE(round.FontSize.has_value());
    // Round's 999 must not leak back into the style it builds on.
    EXPECT_EQ(16.0f, sheet->Find("Primary").CornerRadius);
    EXPECT_EQ(72, sheet->Find("Title").FontSize);
    // The key "Color" fills GraphicColor, while "Colors" fills the separate set of button state
    // colours.
    ExpectColor(sheet->PaletteColor("Ink"), *sheet->Find("Title").GraphicColor);
    EXPECT_THROW(sheet->Find("Nothing"), KeyNotFoundError);
}

// Nothing is looked up after parsing, so palette names and bases must be resolved during Parse
// itself for these cases to fail.
TEST(StyleSheetTest, MistakesFailWhenTheSheetIsReadAndSayWhere) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Each sheet holds one mistake. In the fourth, A starts from B and B from A, so following the
    // bases must notice the loop rather than run forever.
    const Case cases[] = {
        {R"({"Styles": {"A": {"Color": "Nowhere"}}})", "no colour \"Nowhere\""},
        {R"({"Styles": {"A": {"Colour": [1, 1, 1]}}})", "the style \"A\" has an unknown key \"Colour\""},
        {R"({"Styles": {"A": {"Base": "B"}}})", "starts from \"B\", which the sheet does not define"},
        {R"({"Styles": {"A": {"Base": "B"}, "B": {"Base": "A"}}})", "starts from itself"},
        {R"({"Styles": {"A": {"Colors": {"Hover": [1, 1, 1]}}}})", "Colors has an unknown key \"Hover\""},
        {R"({"Styles": {"A": {"FontSize": "big"}}})", "A.FontSize"},
        {R"({"Colors": {"A": "B"}})", "names another colour"},
        {R"({"Palette": {}})", "unexpected \"Palette\""},
    };
    for (const Case& each : cases) {
        const std::string message = ParseError(each.Text);
        EXPECT_NE(message.find("Tests/Sheet"), std::string::npos) << each.Text << ": " << message;
        EXPECT_NE(message.find(each.Expected), std::string::npos) << each.Text << ": " << message;
    }
}

// The template gives some looks of its own, such as a white image and font size 20, to prove that
// the named style replaces them.
TEST(StyleSheetTest, ATemplateNamesItsStylesAndTheSheetGivesTheLooks) {
    ResourceCache cache;
    // The sheet is served under the default path alone; another path yields null. The template
    // names only styles, never a sheet.
    cache.RegisterLoader<StyleSheet>([](std::string_view path) {
        return path == StyleSheet::DefaultPath ? StyleSheet::Parse(std::string(path), nlohmann::json::parse(SheetText))
                                               : nullptr;
    });
    const auto document = nlohmann::json::parse(R"({
      "name": "Dialog", "layer": "UI",
      "components": [{"type": "RectTransform", "fields": {"SizeDelta": [800, 400]}},
                     {"type": "Image", "fields": {"Color": [1, 1, 1, 1]}}, {"type": "Styled", "fields": {"Style": "Shadow"}}],
      "children": [
        {"name": "Title", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [600, 100]}},
          {"type": "Text", "fields": {"Text": "Hello", "FontSize": 20}}, {"type": "Styled", "fields": {"Style": "Title"}}]},
        {"name": "Ok", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [300, 100]}},
          {"type": "Image"}, {"type": "Button"}, {"type": "Styled", "fields": {"Style": "Round"}}]}
      ]
    })");
    // Its constructor registers the engine's component types and makes the canvas under which the
    // dialog is instantiated.
    UiTree tree;
    auto blueprint = SceneTemplate::Parse("Tests/Dialog", document);
    SceneObject& dialog = blueprint->Instantiate(&tree.Root().GetTransform());
    const StyleSheet& sheet = *cache.Load<StyleSheet>(StyleSheet::DefaultPath).Get();

    auto& shadow = The<Image>(dialog);
    ExpectColor(sheet.PaletteColor("Dim"), shadow.GetColor());
    EXPECT_EQ(40.0f, shadow.CornerRadius());
    EXPECT_EQ(24.0f, shadow.EdgeSoftness());

    auto& title = The<Text>(dialog.GetTransform().Find("Title")->Object());
    EXPECT_EQ(72, title.FontSize());
    ExpectColor(sheet.PaletteColor("Ink"), title.GetColor());

    SceneObject& ok = dialog.GetTransform().Find("Ok")->Object();
    auto& button = The<Button>(ok);
    auto& okImage = The<Image>(ok);
    // The template gives this image no colour: Accent is the NormalColor that Round takes from
    // Primary, shown through the button's state.
    ExpectColor(sheet.PaletteColor("Accent"), okImage.GetColor());
    EXPECT_EQ(999.0f, okImage.CornerRadius());
    EXPECT_EQ(0.95f, button.PressedScale());
    // Disabling the button recolours its image at once, with no frame run in between.
    button.SetInteractable(false);
    ExpectColor(sheet.PaletteColor("Dim"), okImage.GetColor());

    // A style can change at run time; a name the sheet lacks is an error naming it.
    auto& styled = The<Styled>(ok);
    // Primary sets no radius itself, so 16 comes from Button and replaces the 999 that Round had
    // applied.
    styled.SetStyle("Primary");
    EXPECT_EQ(16.0f, okImage.CornerRadius());
    EXPECT_THROW(styled.SetStyle("Nothing"), KeyNotFoundError);
}

}  // namespace tessera::engine::test
