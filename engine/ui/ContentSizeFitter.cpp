/*
 * Resizes an object to its preferred size on the axes set to PreferredSize and leaves the others
 * alone. Changing a fit mode or activating the component marks the rectangle for rebuild;
 * SetLayout then does the work.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessera::engine {

void ContentSizeFitter::DeclareFields(FieldList<ContentSizeFitter>& fields) {
    fields.Add("HorizontalFit", &ContentSizeFitter::_horizontalFit)
        .Add("VerticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode fit) {
    _horizontalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode fit) {
    _verticalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // An object without a RectTransform has nothing to lay out, so the request is dropped.
    if (RectTransform* rect = RectTransform::Of(Object())) {
        LayoutRebuilder::MarkForRebuild(*rect);
    }
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rect = RectTransform::Of(Object());
    if (rect == nullptr) {
        return;
    }
    // Width first: a grid's preferred height depends on the width it has.
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        const FitMode fit = axis == RectAxis::Horizontal ? _horizontalFit : _verticalFit;
        if (fit == FitMode::PreferredSize) {
            const float size = LayoutGroup::PreferredSizeOf(*rect, axis);
            // Writes only a size that differs, so a rectangle that already fits is left untouched
            // on repeated passes.
            if (size != rect->Size()[static_cast<int>(axis)]) {
                rect->SetSizeWithCurrentAnchors(axis, size);
            }
        }
    }
}

}  // namespace tessera::engine
