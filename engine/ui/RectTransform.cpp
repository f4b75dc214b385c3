/*
 * Computes a rectangle from its parent's rectangle, the anchors, the pivot and the size delta, and
 * passes changes on. Setters store their value and run Recalculate, which moves the transform,
 * stores the pivot-relative rectangle, recurses into the children and then tells listeners and the
 * parent's layout. A shared tree version is raised along the way so that cached lists can be seen
 * to be out of date.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/IRectTransformListener.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessera::engine {

void RectTransform::DeclareFields(FieldList<RectTransform>& fields) {
    // SizeDelta fills the optional template value, not _sizeDelta, so that Created can tell a
    // given size from an absent one.
    fields.Add("AnchorMin", &RectTransform::_anchorMin)
        .Add("AnchorMax", &RectTransform::_anchorMax)
        .Add("Pivot", &RectTransform::_pivot)
        .Add("AnchoredPosition", &RectTransform::_anchoredPosition)
        .Add("SizeDelta", &RectTransform::_templateSizeDelta);
}

RectTransform* RectTransform::Of(const SceneObject& object) {
    return object.GetComponent<RectTransform>();
}

RectTransform::~RectTransform() {
    // The layout queue holds raw pointers, so this rectangle must leave it before its memory goes.
    LayoutRebuilder::Forget(*this);
}

void RectTransform::Created() {
    if (_templateSizeDelta) {
        _sizeDelta = *_templateSizeDelta;
    } else {
        for (int axis = 0; axis < 2; ++axis) {
            if (_anchorMin[axis] != _anchorMax[axis]) {
                _sizeDelta[axis] = 0.0f;
            }
        }
    }
    Recalculate();
}

void RectTransform::Activated() {
    ++s_treeVersion;
    // A child that appears or disappears changes what its parent's layout holds.
    LayoutRebuilder::MarkParentLayout(*this);
}

void RectTransform::Deactivated() {
    ++s_treeVersion;
    LayoutRebuilder::MarkParentLayout(*this);
}

void RectTransform::TransformParentChanged() {
    ++s_treeVersion;
    Recalculate();
}

void RectTransform::TransformChildrenChanged() {
    ++s_treeVersion;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    _anchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    _anchorMax = value;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors are stored before the one recalculation, so listeners never see a half-changed
    // pair.
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vector2 value) {
    _pivot = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    _anchoredPosition = value;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    _sizeDelta = value;
    Changed();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, width 100 and
    // position 0, raising the left offset from -50 to -40 gives width 90 and position 5, so the
    // right offset stays 5 + 45 = 50.
    const Vector2 change = value - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (Vector2(1.0f) - _pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    // The mirror case: the growth is shared out by the pivot so that the lower-left corner stays
    // put.
    const Vector2 change = value - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parentSize = ParentRect().Size()[i];
    // Stretched over a parent 400 wide, a wanted width of 300 gives a delta of -100; with both
    // anchors equal the delta is the size itself.
    _sizeDelta[i] = size - (_anchorMax[i] - _anchorMin[i]) * parentSize;
    Changed();
}

const engine::Rect& RectTransform::GetRect() const {
    return _rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const engine::Rect& r = _rect;
    return {Vector3(r.X, r.Y, 0.0f), Vector3(r.X, r.YMax(), 0.0f), Vector3(r.XMax(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.Y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& transform = GetTransform();
    for (Vector3& corner : corners) {
        corner = transform.TransformPoint(corner);
    }
    return corners;
}

engine::Rect RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) {
        // With an empty parent rectangle the anchors fall on the parent's origin and the size is
        // the size delta alone.
        return {};
    }
    const RectTransform* parentRect = Of(parent->Object());
    return parentRect != nullptr ? parentRect->_rect : engine::Rect{};
}

void RectTransform::Changed() {
    Recalculate();
}

void RectTransform::Recalculate() {
    const engine::Rect parent = ParentRect();
    const Vector2 parentMin = parent.Position();
    const Vector2 parentSize = parent.Size();
    const Vector2 anchorMinPoint = parentMin + _anchorMin * parentSize;
    const Vector2 anchorMaxPoint = parentMin + _anchorMax * parentSize;
    const Vector2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    // The anchored position is measured from the point that lies at the pivot's fraction between
    // the two anchor points. The parent's rectangle is relative to its own pivot, so the result
    // serves directly as a local position.
    const Vector2 reference = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * _pivot;
    const Vector2 position = reference + _anchoredPosition;

    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    if (local.x != position.x || local.y != position.y) {
        transform.SetLocalPosition({position.x, position.y, local.z});
    }
    const engine::Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // A move inside the parent leaves the pivot-relative rectangle equal, so nothing is passed on.
    // Version 0 means never computed, so the first result counts even if it equals the empty
    // default.
    if (rect == _rect && _rectVersion != 0) {
        return;
    }
    // Compared before _rect is overwritten; the new _rect must in turn be stored before the loop,
    // because the children read it through ParentRect.
    const bool sizeChanged = rect.Size() != _rect.Size();
    _rect = rect;
    ++_rectVersion;
    // Children anchored to this rectangle move or stretch with it.
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (RectTransform* child = Of(transform.GetChild(i)->Object())) {
            child->Recalculate();
        }
    }
    // Listeners run after the children, so they find the rectangles below already up to date.
    NotifyRectChanged(sizeChanged);
}

void RectTransform::NotifyRectChanged(bool sizeChanged) {
    ++s_treeVersion;
    SceneObject& object = Object();
    for (int i = 0; i < object.ComponentCount(); ++i) {
        if (auto* listener = dynamic_cast<IRectTransformListener*>(&object.GetComponentAt(i))) {
            listener->RectTransformChanged();
        }
    }
    // A size the parent's layout did not set itself is news to that layout.
    if (sizeChanged && !_drivenChange) {
        LayoutRebuilder::MarkParentLayout(*this);
    }
}

}  // namespace tessera::engine
