#pragma once
// The layout rectangle of an interface object: where it sits inside its parent's rectangle
// (anchors, pivot, the offset of its pivot from the anchor point, and how much bigger or smaller
// it is than the anchored area). The rectangle is worked out the moment any of these (or the
// parent's rectangle) changes, so a screen can read its sizes while it is still being set up;
// the object's transform follows (x and y of the local position; z is left to the owner, which
// is how meshes inside the interface are put in front of one another).
#include <array>
#include <cstdint>
#include <optional>

#include "engine/render/Rect.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class SceneObject;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    // The rectangle transform of an object, or null when it has none.
    static RectTransform* Of(const SceneObject& object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    // The lower-left and upper-right corners relative to the anchors (what a designer calls the
    // left/bottom and right/top insets, the latter negated).
    Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vector2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1.0f) - _pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in the object's own space: its origin is the pivot.
    const engine::Rect& GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    float Width() const { return GetRect().Width; }
    float Height() const { return GetRect().Height; }
    // Sets the width or height while keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Counts changes of the rectangle, so that graphics and layouts can tell cheaply whether
    // they must refresh.
    std::uint64_t RectVersion() const { return _rectVersion; }

    // Works the rectangle out again from the parent's (the canvas calls this on a resize).
    void Recalculate();

    static void DeclareFields(FieldList<RectTransform>& fields);

    // Changes whenever any rectangle of the UI appears, disappears, moves, resizes or changes its
    // place among its siblings: canvases keep their list of graphics until it does.
    static std::uint64_t TreeVersion() { return s_treeVersion; }

    ~RectTransform() override;

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    void TransformParentChanged() override;
    void TransformChildrenChanged() override;

private:
    static inline std::uint64_t s_treeVersion = 0;

    // Layout groups move and size their children without marking themselves dirty again.
    friend class LayoutGroup;
    friend class Canvas;
    friend class LayoutRebuilder;

    void Changed();
    void NotifyRectChanged(bool sizeChanged);
    engine::Rect ParentRect() const;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f};
    // The template's size delta, if it gives one. Without it, an axis the anchors stretch over
    // the parent gets 0 (exactly the parent's extent) and a fixed axis the default 100.
    std::optional<Vector2> _templateSizeDelta;

    engine::Rect _rect;
    std::uint64_t _rectVersion = 0;
    // Set while a layout pass drives this rectangle: the change is not news to that pass.
    bool _drivenChange = false;
    // Waiting in the layout pass's queue.
    bool _layoutQueued = false;
};

}  // namespace tessera::engine
