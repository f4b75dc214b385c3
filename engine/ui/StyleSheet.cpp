/*
 * Builds a sheet from JSON and answers lookups by name. Parse checks the top level, fills the
 * palette, then has SheetReader resolve the styles, in that order because styles look their
 * colours up in the palette. SheetReader works recursively: a style's base is finished and copied
 * before the style's own keys are laid over it. Errors leave as exceptions that carry the path, so
 * a caller gets a complete sheet or none.
 */
#include "engine/ui/StyleSheet.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/BindContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/JsonAsset.h"

namespace tessera::engine {

namespace {

// Holds references to the styles and the palette, so both must outlive it. The palette may still
// be empty at construction, as Parse fills it afterwards.
class SheetReader {
public:
    SheetReader(std::string path, const nlohmann::json& styles,
                const std::map<std::string, Color, std::less<>>& palette)
        : _path(std::move(path)), _styles(styles), _palette(palette) {}

    // Reads a style after its base, so that it overrides only what it gives.
    const Style& Read(const std::string& name, std::map<std::string, Style, std::less<>>& out) {
        // A style already read, perhaps as the base of an earlier one, is returned as it is, so
        // each is resolved once.
        if (auto found = out.find(name); found != out.end()) {
            return found->second;
        }
        // Names stay in _reading while their bases are being read. If A starts from B and B from
        // A, the second visit to A fails to insert and throws instead of recursing forever.
        if (!_reading.insert(name).second) {
            Fail(name, "starts from itself through its bases");
        }
        const nlohmann::json& entry = _styles.at(name);
        if (!entry.is_object()) {
            Fail(name, "is not an object");
        }
        Style style;
        if (auto base = entry.find("Base"); base != entry.end()) {
            if (!base->is_string() || !_styles.contains(base->get<std::string>())) {
                Fail(name, "starts from " + base->dump() + ", which the sheet does not define");
            }
            // A copy, so the keys read next change this style and leave the base's entry alone.
            style = Read(base->get<std::string>(), out);
        }
        for (const auto& [key, value] : entry.items()) {
            ReadKey(name, key, value, style);
        }
        _reading.erase(name);
        // References into a std::map survive later insertions, so the result stays valid while
        // more styles are added.
        return out.emplace(name, style).first->second;
    }

    Color ReadColor(const std::string& where, const nlohmann::json& value) const {
        // A string without a leading # is a palette name; other values, arrays included, go to the
        // shared colour reader.
        if (value.is_string() && !value.get<std::string>().starts_with('#')) {
            const auto found = _palette.find(value.get<std::string>());
            if (found == _palette.end()) {
                throw KeyNotFoundError(_path + ": " + where + ": no colour \"" + value.get<std::string>() +
                                       "\" in the palette");
            }
            return found->second;
        }
        return detail::ReadColor(value, Context(where));
    }

private:
    void ReadKey(const std::string& name, const std::string& key, const nlohmann::json& value, Style& style) {
        const BindContext context = Context(name + "." + key);
        // Already applied by Read, but still met when walking the entry's keys; without this it
        // would be rejected as unknown.
        if (key == "Base") {
            return;
        }
        if (key == "Color") {
            style.GraphicColor = ReadColor(name + ".Color", value);
        } else if (key == "CornerRadius") {
            style.CornerRadius = detail::ReadFloat(value, context);
        } else if (key == "EdgeSoftness") {
            style.EdgeSoftness = detail::ReadFloat(value, context);
        } else if (key == "FontSize") {
            // The codec writes into an existing int, so emplace creates one inside the optional
            // first.
            FieldCodec<int>::Read(style.FontSize.emplace(), value, context);
        } else if (key == "PressedScale") {
            style.PressedScale = detail::ReadFloat(value, context);
        } else if (key == "Colors") {
            style.Colors = ReadColors(name, value);
        } else {
            Fail(name, "has an unknown key \"" + key + "\"");
        }
    }

    ColorBlock ReadColors(const std::string& name, const nlohmann::json& value) const {
        if (!value.is_object()) {
            Fail(name, "Colors is not an object");
        }
        // Starts from ColorBlock's own defaults, which remain for the tints that the object leaves
        // out.
        ColorBlock block;
        Color* const targets[] = {&block.NormalColor, &block.HighlightedColor, &block.PressedColor,
                                  &block.DisabledColor};
        // Must keep the order of targets, because the index found here selects the field:
        // PressedColor is at 2 in both.
        const char* const keys[] = {"NormalColor", "HighlightedColor", "PressedColor", "DisabledColor"};
        for (const auto& [key, colour] : value.items()) {
            // The key is a std::string, so this compares text and not pointers.
            const auto* at = std::find(std::begin(keys), std::end(keys), key);
            if (at == std::end(keys)) {
                Fail(name, "Colors has an unknown key \"" + key + "\"");
            }
            *targets[at - std::begin(keys)] = ReadColor(name + ".Colors." + key, colour);
        }
        return block;
    }

    BindContext Context(const std::string& where) const {
        BindContext context;
        context.Source = _path;
        context.Where = where;
        return context;
    }

    [[noreturn]] void Fail(const std::string& name, const std::string& what) const {
        throw InvalidConversionError(_path + ": the style \"" + name + "\" " + what);
    }

    std::string _path;
    const nlohmann::json& _styles;
    const std::map<std::string, Color, std::less<>>& _palette;
    std::set<std::string> _reading;
};

}  // namespace

std::unique_ptr<StyleSheet> StyleSheet::Parse(std::string path, const nlohmann::json& document) {
    auto sheet = std::make_unique<StyleSheet>();
    // Stored before the checks, so that their messages can name the sheet.
    sheet->_path = std::move(path);
    if (!document.is_object()) {
        throw InvalidConversionError(sheet->_path + ": a style sheet is an object of \"Colors\" and \"Styles\"");
    }
    for (const auto& [key, value] : document.items()) {
        if ((key != "Colors" && key != "Styles") || !value.is_object()) {
            throw InvalidConversionError(sheet->_path + ": unexpected \"" + key +
                                         "\" (a sheet holds the objects \"Colors\" and \"Styles\")");
        }
    }
    static const nlohmann::json Empty = nlohmann::json::object();
    const nlohmann::json& colors = document.contains("Colors") ? document["Colors"] : Empty;
    const nlohmann::json& styles = document.contains("Styles") ? document["Styles"] : Empty;
    SheetReader reader(sheet->_path, styles, sheet->_palette);
    for (const auto& [name, value] : colors.items()) {
        // Palette entries must be literal values, so the result does not depend on the order in
        // which they are read.
        if (value.is_string() && !value.get<std::string>().starts_with('#')) {
            throw InvalidConversionError(sheet->_path + ": the palette colour \"" + name +
                                         "\" names another colour; give its value");
        }
        sheet->_palette.emplace(name, reader.ReadColor("Colors." + name, value));
    }
    for (const auto& [name, value] : styles.items()) {
        // The results land in the sheet's own map, which also serves Read as its record of
        // finished styles.
        reader.Read(name, sheet->_styles);
    }
    return sheet;
}

std::unique_ptr<StyleSheet> StyleSheet::LoadResource(std::string_view path) {
    // Only text that cannot be loaded gives null; a document of the wrong shape throws from Parse.
    auto text = Resources::TryLoadText(path);
    if (!text) {
        return nullptr;
    }
    return Parse(std::string(path), JsonAsset::Parse(path, *text));
}

const Style& StyleSheet::Find(std::string_view name) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    const auto found = _styles.find(name);
    if (found == _styles.end()) {
        throw KeyNotFoundError(_path + ": no style \"" + std::string(name) + "\"");
    }
    return found->second;
}

bool StyleSheet::Contains(std::string_view name) const {
    return _styles.find(name) != _styles.end();
}

const Color& StyleSheet::PaletteColor(std::string_view name) const {
    const auto found = _palette.find(name);
    if (found == _palette.end()) {
        throw KeyNotFoundError(_path + ": no colour \"" + std::string(name) + "\" in the palette");
    }
    // Refers into the sheet's palette, so it is valid only as long as the sheet lives.
    return found->second;
}

}  // namespace tessera::engine
