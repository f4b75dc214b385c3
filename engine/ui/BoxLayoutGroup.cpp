/*
 * Lays children out along a main axis and a cross axis, so one implementation serves both rows and
 * columns. Measuring adds child sizes up along the main axis and takes the largest across it;
 * placing walks the children once for each axis. Both read sizes through ChildSize, which keeps
 * the measured size and the placement in step. The setters store a value and call SetDirty, and
 * leave the placing to SetLayout.
 */
#include "engine/ui/BoxLayoutGroup.h"

#include <algorithm>

#include "engine/scene/FieldList.h"
namespace tessera::engine {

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

// The cast uses the axis as an index into the size vector, so the RectAxis values must match the
// order of its components.
float BoxLayoutGroup::ChildSize(RectTransform& child, RectAxis axis) const {
    return Controls(axis) ? PreferredSizeOf(child, axis) : child.Size()[static_cast<int>(axis)];
}

// With children of 100 and 50, spacing 10 and padding 20 in total, the main axis gives 20 + 150 +
// 10 = 180 and the cross axis 20 + 100 = 120.
std::optional<float> BoxLayoutGroup::PreferredLayoutSize(RectAxis axis) {
    const float padding = axis == RectAxis::Horizontal ? _padding.Horizontal() : _padding.Vertical();
    const auto& children = LayoutChildren();
    float total = 0.0f;
    for (RectTransform* child : children) {
        const float size = ChildSize(*child, axis);
        total = axis == _mainAxis ? total + size : std::max(total, size);
    }
    // The count is unsigned: with no children, size() - 1 would wrap round to a huge number of
    // gaps.
    if (axis == _mainAxis && !children.empty()) {
        total += _spacing * static_cast<float>(children.size() - 1);
    }
    return padding + total;
}

void BoxLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    // LayOutMainAxis counts gaps as size() - 1 and divides by the count, so it must not run on an
    // empty list.
    if (children.empty()) {
        return;
    }
    // Widths first: a wrapped text's preferred height follows the width it is given.
    if (_mainAxis == RectAxis::Horizontal) {
        LayOutMainAxis(children);
        LayOutCrossAxis(children);
    } else {
        LayOutCrossAxis(children);
        LayOutMainAxis(children);
    }
}

void BoxLayoutGroup::LayOutMainAxis(const std::vector<RectTransform*>& children) {
    const RectTransform& rect = Rect();
    const int mainIndex = static_cast<int>(_mainAxis);
    const float inner = _mainAxis == RectAxis::Horizontal ? rect.Width() - _padding.Horizontal()
                                                          : rect.Height() - _padding.Vertical();
    float total = _spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        total += ChildSize(*child, _mainAxis);
    }
    const float free = inner - total;
    float extraEach = 0.0f;
    float position = _mainAxis == RectAxis::Horizontal ? _padding.Left : _padding.Top;
    // Free space is shared out equally. An inner width of 300 with two controlled children of 100
    // and spacing 10 leaves 90, so each grows by 45 to 145 and the second starts at 155 and ends
    // at 300. Without expansion, or when the children overflow, the row moves as one block by the
    // alignment instead.
    if (Expands(_mainAxis) && free > 0.0f) {
        extraEach = free / static_cast<float>(children.size());
    } else {
        position += AlignmentOffset(_mainAxis, total);
    }
    for (RectTransform* child : children) {
        float size = ChildSize(*child, _mainAxis);
        const float advance = size + extraEach;
        float offset = 0.0f;
        if (Controls(_mainAxis)) {
            size += extraEach;
        } else {
            // A child that keeps its own size still gets the wider slot and is aligned inside it:
            // 45 extra at a fraction of 0.5 moves it by 22.5.
            offset = (advance - size) * AnchorFraction(_childAlignment)[mainIndex];
        }
        // A negative size only pulls the next child closer; the rectangle itself is empty then.
        SetChildAlongAxis(*child, _mainAxis, position + offset,
                          Controls(_mainAxis) ? std::max(0.0f, size) : size);
        position += advance + _spacing;
    }
}

void BoxLayoutGroup::LayOutCrossAxis(const std::vector<RectTransform*>& children) {
    const RectTransform& rect = Rect();
    const RectAxis cross = _mainAxis == RectAxis::Horizontal ? RectAxis::Vertical : RectAxis::Horizontal;
    const int crossIndex = static_cast<int>(cross);
    const float inner = cross == RectAxis::Horizontal ? rect.Width() - _padding.Horizontal()
                                                      : rect.Height() - _padding.Vertical();
    const float start = cross == RectAxis::Horizontal ? _padding.Left : _padding.Top;
    for (RectTransform* child : children) {
        float size = ChildSize(*child, cross);
        // Stretching across needs both flags, because expansion alone must not resize a child the
        // group does not control.
        if (Controls(cross) && Expands(cross)) {
            size = inner;
        }
        // An oversized child spills over by its alignment: 140 in an inner size of 100, at a
        // fraction of 0.5, starts 20 before the padding edge.
        const float position = start + (inner - size) * AnchorFraction(_childAlignment)[crossIndex];
        SetChildAlongAxis(*child, cross, position, Controls(cross) ? std::max(0.0f, size) : size);
    }
}

void VerticalLayoutGroup::DeclareFields(FieldList<VerticalLayoutGroup>& fields) {
    fields.Include<BoxLayoutGroup>();
}

void HorizontalLayoutGroup::DeclareFields(FieldList<HorizontalLayoutGroup>& fields) {
    fields.Include<BoxLayoutGroup>();
}

}  // namespace tessera::engine
