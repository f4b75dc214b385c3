/*
 * Looks up a named style in a style sheet and pushes its values into the components on the same
 * object. Created and SetStyle both find the style through Sheet and hand it out through Apply; an
 * empty name at creation applies nothing.
 */
#include "engine/ui/Styled.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace tessera::engine {

void Styled::DeclareFields(FieldList<Styled>& fields) {
    fields.Add("Style", &Styled::_style).Add("Sheet", &Styled::_sheet);
}

void Styled::Created() {
    if (!_style.empty()) {
        Apply(Sheet().Find(_style));
    }
}

void Styled::SetStyle(std::string name) {
    // Looked up before the name is stored, so a failed lookup leaves the old name in place.
    const Style& style = Sheet().Find(name);
    _style = std::move(name);
    Apply(style);
}

const StyleSheet& Styled::Sheet() {
    if (!_sheet || !*_sheet) {
        _sheet = ResourceCache::Current().Load<StyleSheet>(StyleSheet::DefaultPath);
    }
    return *_sheet->Get();
}

// A value the style leaves unset is not reset: going from a style with corner radius 8 to one
// without a radius keeps the 8.
void Styled::Apply(const Style& style) {
    if (auto* graphic = Object().GetComponent<Graphic>(); graphic != nullptr && style.GraphicColor) {
        graphic->SetColor(*style.GraphicColor);
    }
    if (auto* image = Object().GetComponent<Image>(); image != nullptr) {
        if (style.CornerRadius) {
            image->SetCornerRadius(*style.CornerRadius);
        }
        if (style.EdgeSoftness) {
            image->SetEdgeSoftness(*style.EdgeSoftness);
        }
    }
    if (auto* text = Object().GetComponent<Text>(); text != nullptr && style.FontSize) {
        text->SetFontSize(*style.FontSize);
    }
    if (auto* selectable = Object().GetComponent<Selectable>(); selectable != nullptr) {
        if (style.Colors) {
            selectable->SetColors(*style.Colors);
        }
        if (style.PressedScale) {
            selectable->SetPressedScale(*style.PressedScale);
        }
    }
}

}  // namespace tessera::engine
