/*
 * Gives layout groups their shared tools: gathering the children to place, asking how large each
 * would like to be, and writing a place and size into a child's RectTransform. Positions are
 * measured from the parent's upper left corner with y growing downwards, and SetChild and
 * SetChildAlongAxis turn them into anchored positions. Changes to the group's own settings only
 * mark its layout for a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessera::engine {

void LayoutGroup::DeclareFields(FieldList<LayoutGroup>& fields) {
    fields.Add("Padding", &LayoutGroup::_padding).Add("ChildAlignment", &LayoutGroup::_childAlignment);
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    _childAlignment = alignment;
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rect = RectTransform::Of(Object())) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void LayoutGroup::Deactivated() {
    if (RectTransform* rect = RectTransform::Of(Object())) {
        // The parent is marked because PreferredSizeOf() skips disabled components, so the size it
        // finds for this object can change once the group is off.
        LayoutRebuilder::MarkParentLayout(*rect);
    }
}

RectTransform& LayoutGroup::Rect() const {
    RectTransform* rect = RectTransform::Of(Object());
    if (rect == nullptr) {
        throw std::logic_error("LayoutGroup::Rect(): " + ClassName() + " on \"" + Object().Name +
                               "\" needs a RectTransform on its object");
    }
    return *rect;
}

// Refills and returns the one _children buffer, so a list obtained earlier changes with the next
// call and must not be walked across it.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    _children.clear();
    const Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SceneObject& child = transform.GetChild(i)->Object();
        if (!child.ActiveInHierarchy()) {
            continue;
        }
        RectTransform* rect = RectTransform::Of(child);
        if (rect == nullptr) {
            continue;
        }
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        if (element != nullptr && element->Enabled() && element->IgnoreLayout()) {
            continue;
        }
        _children.push_back(rect);
    }
    return _children;
}

void LayoutGroup::SetChild(RectTransform& child, Vector2 position, Vector2 size) {
    child._anchorMin = {0.0f, 1.0f};
    child._anchorMax = {0.0f, 1.0f};
    child._sizeDelta = size;
    // The anchored position places the pivot, and its y grows upwards, hence the minus signs: a
    // child at (10, 20) sized 100x40 with its pivot at (0.5, 0.5) gets (60, -40).
    child._anchoredPosition = {position.x + size.x * child._pivot.x,
                               -position.y - size.y * (1.0f - child._pivot.y)};
    // The flag marks just this recalculation as the group's doing; left set, later changes to the
    // child would carry it too.
    child._drivenChange = true;
    child.Recalculate();
    child._drivenChange = false;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size) {
    const int i = static_cast<int>(axis);
    // Only the given axis is written. The other keeps its anchors, size and position, so placing a
    // child fully takes one call for each axis.
    child._anchorMin[i] = child._anchorMax[i] = axis == RectAxis::Horizontal ? 0.0f : 1.0f;
    child._sizeDelta[i] = size;
    child._anchoredPosition[i] = axis == RectAxis::Horizontal ? position + size * child._pivot.x
                                                              : -position - size * (1.0f - child._pivot.y);
    child._drivenChange = true;
    child.Recalculate();
    child._drivenChange = false;
}

float LayoutGroup::AlignmentOffset(RectAxis axis, float contentSize) const {
    const int i = static_cast<int>(axis);
    const float available =
        Rect().Size()[i] - (axis == RectAxis::Horizontal ? _padding.Horizontal() : _padding.Vertical());
    // With a fraction of 0.5, 300 available and 200 of content give an offset of 50. Content
    // larger than the space gives a negative offset: 200 available and 300 of content give -50,
    // spilling over equally at both ends.
    return (available - contentSize) * AnchorFraction(_childAlignment)[i];
}

// An enabled layout element's value comes first, negative ones included. Failing that, the first
// enabled component, in component order, with an opinion on this axis decides, and last the
// rectangle's current size.
float LayoutGroup::PreferredSizeOf(RectTransform& rect, RectAxis axis) {
    SceneObject& object = rect.Object();
    if (const LayoutElement* element = object.GetComponent<LayoutElement>();
        element != nullptr && element->Enabled()) {
        const auto preferred =
            axis == RectAxis::Horizontal ? element->PreferredWidth() : element->PreferredHeight();
        if (preferred) {
            return *preferred;
        }
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.Enabled()) {
            continue;
        }
        if (auto* source = dynamic_cast<ILayoutSource*>(&component)) {
            if (auto preferred = source->PreferredLayoutSize(axis)) {
                return *preferred;
            }
        }
    }
    return rect.Size()[static_cast<int>(axis)];
}

void RectOffset::DeclareFields(FieldList<RectOffset>& fields) {
    fields.Add("Left", &RectOffset::Left)
        .Add("Right", &RectOffset::Right)
        .Add("Top", &RectOffset::Top)
        .Add("Bottom", &RectOffset::Bottom);
}

}  // namespace tessera::engine
