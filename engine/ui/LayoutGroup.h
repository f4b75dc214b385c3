#pragma once
// Base of the layout groups: places the active children of its object (in sibling order) inside
// its own rectangle less the padding. A group only works out child rectangles and hands each to
// SetChild; the vertical, horizontal and grid groups differ only in how they work them out.
// Any change queues the group for the frame's layout pass (LayoutRebuilder).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/ILayoutSource.h"
#include "engine/ui/IRectTransformListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace tessera::engine {

struct RectOffset {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;

    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
    static void DeclareFields(FieldList<RectOffset>& fields);
};

class LayoutGroup : public Component, public IRectTransformListener, public ILayoutSource {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    // Queues the group (and the groups that lay it out) for the next layout pass.
    void SetDirty();

    // Run by the layout pass: places the children.
    virtual void SetLayout() = 0;

    // The size an object asks of its layout: its layout element's preferred size, else what its
    // layout group or text needs, else its current size.
    static float PreferredSizeOf(RectTransform& rect, RectAxis axis);

    static void DeclareFields(FieldList<LayoutGroup>& fields);

protected:
    void Activated() override { SetDirty(); }
    void Deactivated() override;
    void TransformChildrenChanged() override { SetDirty(); }
    void RectTransformChanged() override { SetDirty(); }

    RectTransform& Rect() const;
    // The children that take part: active, with a rectangle, not ignoring layout.
    const std::vector<RectTransform*>& LayoutChildren();
    // Places a child with its top-left corner `position` from the group's top-left corner (x to
    // the right, y downwards) and this size.
    void SetChild(RectTransform& child, Vector2 position, Vector2 size);
    // The same along one axis only; groups place all widths first, because a child's height
    // (a wrapped text's) can depend on the width it gets.
    void SetChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size);

    // The free space before content of this size along the axis, by the child alignment.
    float AlignmentOffset(RectAxis axis, float contentSize) const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> _children;
};

}  // namespace tessera::engine
