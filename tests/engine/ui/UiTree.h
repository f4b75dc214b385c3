#pragma once
// Builds small interface trees for tests: a canvas of a given screen size and rectangles under
// it, and reads a rectangle back in its parent's space for comparisons. Templates copied into it
// may name any engine component.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/Rect.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

inline std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "{x " << rect.X << ", y " << rect.Y << ", w " << rect.Width << ", h " << rect.Height << "}";
}

}  // namespace tessera::engine

namespace tessera::engine::test {

struct Placement {
    Vector2 AnchorMin{0.5f};
    Vector2 AnchorMax{0.5f};
    Vector2 Pivot{0.5f};
    Vector2 Position{0.0f};
    Vector2 SizeDelta{100.0f};
};

class UiTree {
public:
    explicit UiTree(int screenWidth = 1920, int screenHeight = 1080) {
        RegisterComponents(ComponentTypes);
        CanvasObject.SetLayer("UI");
        Canvas = &CanvasObject.AddComponent<engine::Canvas>();
        Canvas->SetScreenSize(screenWidth, screenHeight);
    }

    RectTransform& Root() const { return Canvas->Rect(); }

    RectTransform& Add(const std::string& name, RectTransform& parent, const Placement& placement = {}) {
        SceneObject& object = Scene.CreateObject(name, &parent.GetTransform());
        object.SetLayer("UI");
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(placement.AnchorMin, placement.AnchorMax);
        rect.SetPivot(placement.Pivot);
        rect.SetAnchoredPosition(placement.Position);
        rect.SetSizeDelta(placement.SizeDelta);
        return rect;
    }

    // The rectangle as its parent sees it: lower-left corner and size in the parent's space.
    static Rect InParent(const RectTransform& rect) {
        const Vector3 position = rect.GetTransform().LocalPosition();
        const Rect& own = rect.GetRect();
        return {position.x + own.X, position.y + own.Y, own.Width, own.Height};
    }

    ComponentTypeRegistry ComponentTypes;
    engine::Scene Scene;
    SceneObject& CanvasObject = Scene.CreateObject("Canvas");
    engine::Canvas* Canvas = nullptr;
};

inline void ExpectRect(const Rect& expected, const Rect& actual, float tolerance = 0.01f) {
    const bool near = std::abs(expected.X - actual.X) <= tolerance &&
                      std::abs(expected.Y - actual.Y) <= tolerance &&
                      std::abs(expected.Width - actual.Width) <= tolerance &&
                      std::abs(expected.Height - actual.Height) <= tolerance;
    EXPECT_TRUE(near) << "expected " << expected << "\n  actual " << actual;
}

}  // namespace tessera::engine::test
