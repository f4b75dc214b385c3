#pragma once
// Children in a row or a column, in sibling order, `Spacing` apart. On an axis the group
// controls, a child gets its preferred size (a layout element's, else what it needs); on the
// other axes it keeps its own. Along the main axis a child advances the next one by its size,
// which may be negative (see LayoutElement). Force-expand shares out the free space.
#include "engine/ui/LayoutGroup.h"

namespace tessera::engine {

class BoxLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ChildControlWidth() const { return _childControlWidth; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlWidth(bool control);
    void SetChildControlHeight(bool control);
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandWidth(bool expand);
    void SetChildForceExpandHeight(bool expand);

    void SetLayout() override;
    std::optional<float> PreferredLayoutSize(RectAxis axis) override;

    static void DeclareFields(FieldList<BoxLayoutGroup>& fields);

protected:
    explicit BoxLayoutGroup(RectAxis mainAxis) : _mainAxis(mainAxis) {}

private:
    bool Controls(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? _childControlWidth : _childControlHeight;
    }
    bool Expands(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight;
    }
    float ChildSize(RectTransform& child, RectAxis axis) const;
    void LayOutMainAxis(const std::vector<RectTransform*>& children);
    void LayOutCrossAxis(const std::vector<RectTransform*>& children);

    RectAxis _mainAxis;
    float _spacing = 0.0f;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
};

class VerticalLayoutGroup : public BoxLayoutGroup {
public:
    VerticalLayoutGroup() : BoxLayoutGroup(RectAxis::Vertical) {}
    static void DeclareFields(FieldList<VerticalLayoutGroup>& fields);
};

class HorizontalLayoutGroup : public BoxLayoutGroup {
public:
    HorizontalLayoutGroup() : BoxLayoutGroup(RectAxis::Horizontal) {}
    static void DeclareFields(FieldList<HorizontalLayoutGroup>& fields);
};

}  // namespace tessera::engine
