// Layout groups, layout elements and content fitting, settled by the batched pass and compared
// rectangle by rectangle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneTemplate.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiTree.h"

namespace tessera::engine::test {

namespace {

// A 400 x 600 panel with its pivot at the centre: its top-left corner is (-200, 300).
constexpr Placement PanelPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600}};

// A rectangle given from the panel's top-left corner (y downwards) in the panel's space.
Rect FromTopLeft(float x, float y, float width, float height) {
    return {-200.0f + x, 300.0f - y - height, width, height};
}

RectTransform& AddSlot(UiTree& tree, RectTransform& parent, const std::string& name,
                       std::optional<float> preferredHeight, Vector2 size = {50, 40}) {
    RectTransform& slot = tree.Add(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    if (preferredHeight) {
        slot.Object().AddComponent<LayoutElement>().SetPreferredHeight(preferredHeight);
    }
    return slot;
}

}  // namespace

TEST(LayoutTest, VerticalLayoutStacksInSiblingOrderWithSpacingAndPadding) {
    UiTree tree;
    RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
    auto& group = panel.Object().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 20, 5, 0});
    group.SetSpacing(8);
    group.SetChildControlHeight(true);
    group.SetChildControlWidth(true);
    group.SetChildForceExpandWidth(true);
    RectTransform& a = AddSlot(tree, panel, "A", 100);
    RectTransform& b = AddSlot(tree, panel, "B", 50);
    RectTransform& c = AddSlot(tree, panel, "C", 30);
    LayoutRebuilder::Settle();
    ExpectRect(FromTopLeft(10, 5, 370, 100), UiTree::InParent(a));
    ExpectRect(FromTopLeft(10, 113, 370, 50), UiTree::InParent(b));
    ExpectRect(FromTopLeft(10, 171, 370, 30), UiTree::InParent(c));

    // Moving a sibling reorders the layout.
    c.GetTransform().SetAsFirstSibling();
    LayoutRebuilder::Settle();
    ExpectRect(FromTopLeft(10, 5, 370, 30), UiTree::InParent(c));
    ExpectRect(FromTopLeft(10, 43, 370, 100), UiTree::InParent(a));
}

// The side panel collapses a slot to minus the spacing: the next slot moves up into its place
// with no gap, as if the collapsed one were not there.
TEST(LayoutTest, NegativePreferredHeightPullsTheFollowingChildrenCloser) {
    for (bool controlHeight : {true, false}) {
        SCOPED_TRACE(controlHeight ? "group controls heights" : "slots keep their own heights");
        UiTree tree;
        RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
        auto& group = panel.Object().AddComponent<VerticalLayoutGroup>();
        group.SetSpacing(10);
        group.SetChildControlHeight(controlHeight);
        RectTransform& a = AddSlot(tree, panel, "A", 100, {50, 100});
        RectTransform& b = AddSlot(tree, panel, "B", 100, {50, 100});
        RectTransform& c = AddSlot(tree, panel, "C", 100, {50, 100});
        LayoutRebuilder::Settle();
        ExpectRect(FromTopLeft(0, 110, 50, 100), UiTree::InParent(b));
        ExpectRect(FromTopLeft(0, 220, 50, 100), UiTree::InParent(c));

        // The slot's height and preferred height both go to -spacing, as the panel does it.
        b.SetSizeWithCurrentAnchors(RectAxis::Vertical, -10.0f);
        b.Object().GetComponent<LayoutElement>()->SetPreferredHeight(-10.0f);
        LayoutRebuilder::Settle();
        ExpectRect(FromTopLeft(0, 0, 50, 100), UiTree::InParent(a));
        ExpectRect(FromTopLeft(0, 110, 50, 100), UiTree::InParent(c));
        EXPECT_LE(b.Height(), 0.0f);
        EXPECT_FLOAT_EQ(210.0f, *group.PreferredLayoutSize(RectAxis::Vertical));
    }
}

TEST(LayoutTest, LayoutWaitsForTheBatchedPass) {
    UiTree tree;
    RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
    auto& group = panel.Object().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    RectTransform& a = AddSlot(tree, panel, "A", std::nullopt, {50, 100});
    RectTransform& b = AddSlot(tree, panel, "B", std::nullopt, {50, 100});
    LayoutRebuilder::Settle();
    ExpectRect(FromTopLeft(0, 110, 50, 100), UiTree::InParent(b));

    // Changes only mark the group; many of them cost one pass.
    a.SetSizeWithCurrentAnchors(RectAxis::Vertical, 60);
    a.SetSizeWithCurrentAnchors(RectAxis::Vertical, 70);
    group.SetSpacing(5);
    EXPECT_TRUE(LayoutRebuilder::HasPending());
    ExpectRect(FromTopLeft(0, 110, 50, 100), UiTree::InParent(b));
    EXPECT_EQ(1, LayoutRebuilder::Settle());
    ExpectRect(FromTopLeft(0, 75, 50, 100), UiTree::InParent(b));
    // Nothing changed: nothing to do.
    EXPECT_EQ(0, LayoutRebuilder::Settle());

    // Hiding a child closes its gap.
    a.Object().SetActive(false);
    LayoutRebuilder::Settle();
    ExpectRect(FromTopLeft(0, 0, 50, 100), UiTree::InParent(b));
}

TEST(LayoutTest, HorizontalLayoutAlignsChildrenInTheMiddle) {
    UiTree tree;
    RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
    auto& group = panel.Object().AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(20);
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform& a = AddSlot(tree, panel, "A", std::nullopt, {100, 40});
    RectTransform& b = AddSlot(tree, panel, "B", std::nullopt, {60, 80});
    LayoutRebuilder::Settle();
    // 180 wide in 400: 110 free on the left; each child centred in the 600 height.
    ExpectRect(FromTopLeft(110, 280, 100, 40), UiTree::InParent(a));
    ExpectRect(FromTopLeft(230, 260, 60, 80), UiTree::InParent(b));
}

TEST(LayoutTest, GridFillsRowsOfCellsFromTheUpperLeft) {
    struct Case {
        const char* Name;
        GridConstraint Constraint;
        int Count;
        int ExpectedColumns;
    };
    const Case cases[] = {{"as many columns as fit", GridConstraint::Flexible, 0, 3},
                          {"two columns", GridConstraint::FixedColumnCount, 2, 2},
                          {"three rows", GridConstraint::FixedRowCount, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiTree tree;
        RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
        auto& grid = panel.Object().AddComponent<GridLayoutGroup>();
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 5});
        grid.SetPadding({20, 0, 10, 0});
        grid.SetConstraint(c.Constraint, c.Count == 0 ? 1 : c.Count);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 7; ++i) {
            cells.push_back(&AddSlot(tree, panel, "Cell" + std::to_string(i), std::nullopt));
        }
        LayoutRebuilder::Settle();
        for (int i = 0; i < 7; ++i) {
            const float x = 20.0f + static_cast<float>(i % c.ExpectedColumns) * 110.0f;
            const float y = 10.0f + static_cast<float>(i / c.ExpectedColumns) * 55.0f;
            SCOPED_TRACE("cell " + std::to_string(i));
            ExpectRect(FromTopLeft(x, y, 100, 50), UiTree::InParent(*cells[static_cast<std::size_t>(i)]));
        }
    }
}

TEST(LayoutTest, ContentSizeFitterGrowsAScrollContentWithItsChildren) {
    UiTree tree;
    RectTransform& viewport = tree.Add("Viewport", tree.Root(), PanelPlacement);
    // Content stretched across the top of the viewport, growing downwards.
    RectTransform& content = tree.Add("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& group = content.Object().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({0, 0, 5, 5});
    group.SetChildControlHeight(true);
    content.Object().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) {
        AddSlot(tree, content, "Slot" + std::to_string(i), 100);
    }
    LayoutRebuilder::Settle();
    EXPECT_FLOAT_EQ(5 + 5 * 100 + 4 * 10 + 5, content.Height());
    EXPECT_FLOAT_EQ(400.0f, content.Width());
    // Still anchored at the top of the viewport.
    ExpectRect(FromTopLeft(0, 0, 400, 550), UiTree::InParent(content));

    AddSlot(tree, content, "Slot5", 100);
    LayoutRebuilder::Settle();
    EXPECT_FLOAT_EQ(660.0f, content.Height());
}

TEST(LayoutTest, NestedGroupsSettleInOnePass) {
    UiTree tree;
    RectTransform& panel = tree.Add("Panel", tree.Root(), PanelPlacement);
    auto& outer = panel.Object().AddComponent<VerticalLayoutGroup>();
    outer.SetChildControlHeight(true);
    outer.SetChildControlWidth(true);
    outer.SetChildForceExpandWidth(true);
    RectTransform& row = tree.Add("Row", panel);
    auto& inner = row.Object().AddComponent<HorizontalLayoutGroup>();
    inner.SetChildControlHeight(true);
    inner.SetChildForceExpandHeight(true);
    inner.SetSpacing(10);
    RectTransform& left = AddSlot(tree, row, "Left", std::nullopt, {80, 30});
    RectTransform& right = AddSlot(tree, row, "Right", std::nullopt, {60, 45});
    RectTransform& below = AddSlot(tree, panel, "Below", std::nullopt, {50, 20});
    LayoutRebuilder::Settle();
    // The row is as tall as its tallest child and as wide as the panel; its children fill its
    // height (its top-left corner is (-200, 22.5) in its own space).
    ExpectRect(FromTopLeft(0, 0, 400, 45), UiTree::InParent(row));
    ExpectRect({-200, -22.5f, 80, 45}, UiTree::InParent(left));
    ExpectRect({-110, -22.5f, 60, 45}, UiTree::InParent(right));
    ExpectRect(FromTopLeft(0, 45, 400, 20), UiTree::InParent(below));

    // A grandchild growing moves the outer group's next child down.
    right.SetSizeWithCurrentAnchors(RectAxis::Vertical, 70);
    EXPECT_EQ(70.0f, right.Height());
    LayoutRebuilder::Settle();
    ExpectRect(FromTopLeft(0, 70, 400, 20), UiTree::InParent(below));
}

TEST(LayoutTest, TemplatesDeclareRectanglesGroupsAndElements) {
    const auto document = nlohmann::json::parse(R"({
      "name": "Panel", "layer": "UI",
      "components": [
        {"type": "RectTransform", "fields": {"SizeDelta": [400, 600]}},
        {"type": "VerticalLayoutGroup", "fields": {"Spacing": 10, "ChildControlHeight": true,
                                                    "Padding": {"Top": 5}, "ChildAlignment": "UpperCenter"}}
      ],
      "children": [
        {"name": "A", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [50, 40]}},
          {"type": "LayoutElement", "fields": {"PreferredHeight": 100}}]},
        {"name": "B", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [50, 40]}},
          {"type": "LayoutElement", "fields": {"PreferredHeight": -10}}]},
        {"name": "C", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [50, 40], "Pivot": [0, 1]}}]}
      ]
    })");
    UiTree tree;
    auto blueprint = SceneTemplate::Parse("Tests/Panel", document);
    SceneObject& panel = blueprint->Instantiate(&tree.Root().GetTransform());
    // Read right after the copy, before any layout pass.
    EXPECT_EQ(Vector2(400, 600), RectTransform::Of(panel)->Size());
    LayoutRebuilder::Settle();
    const RectTransform& c = *RectTransform::Of(panel.GetTransform().Find("C")->Object());
    // B collapsed to minus the spacing: C takes B's place, 5 + 100 + 10 from the top.
    ExpectRect(FromTopLeft(175, 115, 50, 40), UiTree::InParent(c));
}

}  // namespace tessera::engine::test
