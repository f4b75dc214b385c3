/*
 * Stores a child's size overrides and marks its rectangle for layout when one of them changes or
 * the component is switched on or off. LayoutGroup reads them back, the sizes in PreferredSizeOf
 * and the ignore flag in LayoutChildren, and only while the component is enabled.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

void LayoutElement::DeclareFields(FieldList<LayoutElement>& fields) {
    fields.Add("PreferredWidth", &LayoutElement::_preferredWidth)
        .Add("PreferredHeight", &LayoutElement::_preferredHeight)
        .Add("IgnoreLayout", &LayoutElement::_ignoreLayout);
}

void LayoutElement::SetPreferredWidth(std::optional<float> width) {
    // An unset width differs from a width of 0, so going from one to the other still marks the
    // layout.
    if (_preferredWidth != width) {
        _preferredWidth = width;
        SetDirty();
    }
}

void LayoutElement::SetPreferredHeight(std::optional<float> height) {
    if (_preferredHeight != height) {
        _preferredHeight = height;
        SetDirty();
    }
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (_ignoreLayout != ignore) {
        _ignoreLayout = ignore;
        SetDirty();
    }
}

void LayoutElement::SetDirty() {
    if (RectTransform* rect = RectTransform::Of(Object())) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

}  // namespace tessera::engine
