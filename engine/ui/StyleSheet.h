#pragma once
// The interface's design in one place: a palette of named colours and named styles that the
// screens' templates point at through a Styled component, so a colour, a corner radius or a type
// size changes for every screen at once. A sheet is a JSON document under resources/:
//   {"Colors": {"Accent": "#BD4D12", "Ink": [0.1, 0.1, 0.1, 1]},
//    "Styles": {"Panel": {"Color": "Surface", "CornerRadius": 24},
//               "PrimaryButton": {"Base": "Button", "Colors": {"NormalColor": "Accent", ...}},
//               "Title": {"FontSize": 72, "Color": "Ink"}}}
// A colour is a palette name, "#RRGGBB[AA]" or [r, g, b(, a)]. A style may start from another
// ("Base") and give only what differs. Anything the sheet does not know (a key, a palette name,
// a base) fails when the sheet is loaded, naming the sheet and the place.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Vector.h"
#include "engine/ui/Selectable.h"

namespace tessera::engine {

struct Style {
    // The graphic's colour (an image's fill, a text's ink).
    std::optional<Color> GraphicColor;
    // An image's rounded corners and the softness of its edge (a shadow), in canvas units.
    std::optional<float> CornerRadius;
    std::optional<float> EdgeSoftness;
    // A text's size in canvas units.
    std::optional<int> FontSize;
    // A button's tints for its states, and how much a press shrinks it.
    std::optional<ColorBlock> Colors;
    std::optional<float> PressedScale;
};

class StyleSheet {
public:
    // The sheet every screen shares.
    static constexpr std::string_view DefaultPath = "Styles/Interface";

    static std::unique_ptr<StyleSheet> Parse(std::string path, const nlohmann::json& document);
    // The resource loader: null when there is no file at the path.
    static std::unique_ptr<StyleSheet> LoadResource(std::string_view path);

    // A KeyNotFoundError naming the sheet and the style when there is none of that name.
    const Style& Find(std::string_view name) const;
    bool Contains(std::string_view name) const;
    // A KeyNotFoundError naming the sheet and the colour when the palette has none of that name.
    const Color& PaletteColor(std::string_view name) const;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    std::map<std::string, Color, std::less<>> _palette;
    std::map<std::string, Style, std::less<>> _styles;
};

}  // namespace tessera::engine
