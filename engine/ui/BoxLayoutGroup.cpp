#include "engine/ui/BoxLayoutGroup.h"

#include <algorithm>

#include "engine/scene/ComponentFactory.h"

namespace tessera::engine {

TESSERA_REGISTER_COMPONENT(VerticalLayoutGroup)
TESSERA_REGISTER_COMPONENT(HorizontalLayoutGroup)

void BoxLayoutGroup::DeclareFields(FieldList<BoxLayoutGroup>& fields) {
    fields.Include<LayoutGroup>()
        .Add("Spacing", &BoxLayoutGroup::_spacing)
        .Add("ChildControlWidth", &BoxLayoutGroup::_childControlWidth)
        .Add("ChildControlHeight", &BoxLayoutGroup::_childControlHeight)
        .Add("ChildForceExpandWidth", &BoxLayoutGroup::_childForceExpandWidth)
        .Add("ChildForceExpandHeight", &BoxLayoutGroup::_childForceExpandHeight);
}

void BoxLayoutGroup::SetSpacing(float spacing) {
    _spacing = spacing;
    SetDirty();
}
void BoxLayoutGroup::SetChildControlWidth(bool control) {
    _childControlWidth = control;
    SetDirty();
}
void BoxLayoutGroup::SetChildControlHeight(bool control) {
    _childControlHeight = control;
    SetDirty();
}
void BoxLayoutGroup::SetChildForceExpandWidth(bool expand) {
    _childForceExpandWidth = expand;
    SetDirty();
}
void BoxLayoutGroup::SetChildForceExpandHeight(bool expand) {
    _childForceExpandHeight = expand;
    SetDirty();
}

float BoxLayoutGroup::ChildSize(RectTransform& child, RectAxis axis) const {
    return Controls(axis) ? PreferredSizeOf(child, axis) : child.Size()[static_cast<int>(axis)];
}

std::optional<float> BoxLayoutGroup::PreferredLayoutSize(RectAxis axis) {
    const float padding = axis == RectAxis::Horizontal ? _padding.Horizontal() : _padding.Vertical();
    const auto& children = LayoutChildren();
    float total = 0.0f;
    for (RectTransform* child : children) {
        const float size = ChildSize(*child, axis);
        total = axis == _mainAxis ? total + size : std::max(total, size);
    }
    if (axis == _mainAxis && !children.empty()) {
        total += _spacing * static_cast<float>(children.size() - 1);
    }
    return padding + total;
}

void BoxLayoutGroup::SetLayout() {
    const RectTransform& rect = Rect();
    const RectAxis cross = _mainAxis == RectAxis::Horizontal ? RectAxis::Vertical : RectAxis::Horizontal;
    const int mainIndex = static_cast<int>(_mainAxis);
    const int crossIndex = static_cast<int>(cross);
    const Vector2 inner{rect.Width() - _padding.Horizontal(), rect.Height() - _padding.Vertical()};
    const Vector2 start{_padding.Left, _padding.Top};

    const auto& children = LayoutChildren();
    if (children.empty()) {
        return;
    }
    float total = _spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        total += ChildSize(*child, _mainAxis);
    }
    const float free = inner[mainIndex] - total;
    float extraEach = 0.0f;
    float position = start[mainIndex];
    if (Expands(_mainAxis) && free > 0.0f) {
        extraEach = free / static_cast<float>(children.size());
    } else {
        position += AlignmentOffset(_mainAxis, total);
    }

    for (RectTransform* child : children) {
        float mainSize = ChildSize(*child, _mainAxis);
        const float advance = mainSize + extraEach;
        float mainOffset = 0.0f;
        if (Controls(_mainAxis)) {
            mainSize += extraEach;
        } else {
            mainOffset = (advance - mainSize) * AnchorFraction(_childAlignment)[mainIndex];
        }

        float crossSize = ChildSize(*child, cross);
        if (Controls(cross) && Expands(cross)) {
            crossSize = inner[crossIndex];
        }
        const float crossFree = inner[crossIndex] - crossSize;
        const float crossPosition = start[crossIndex] + crossFree * AnchorFraction(_childAlignment)[crossIndex];

        Vector2 childPosition;
        Vector2 childSize;
        childPosition[mainIndex] = position + mainOffset;
        childPosition[crossIndex] = crossPosition;
        // A negative size only pulls the next child closer; the rectangle itself is empty then.
        childSize[mainIndex] = Controls(_mainAxis) ? std::max(0.0f, mainSize) : mainSize;
        childSize[crossIndex] = Controls(cross) ? std::max(0.0f, crossSize) : crossSize;
        SetChild(*child, childPosition, childSize);
        position += advance + _spacing;
    }
}

}  // namespace tessera::engine
