// Buttons, sliders, scroll views and the raycaster, driven by pointer events handed straight to
// their handlers (the event system's own tests drive them through real input).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::engine::test {

namespace {

// Holds a UI tree and a camera but no window or main loop. Nothing advances by itself: tests hand
// over events in the order the event system would, and call Step where time has to pass.
class WidgetTest : public testing::Test {
protected:
    WidgetTest() {
        // The target size is set before the canvas gets the camera. Screen's fixed offset of (960,
        // 540) is half of this size, so the two have to change together.
        _camera.SetTargetSize(1920, 1080);
        _tree.Canvas->SetWorldCamera(&_camera);
    }

    // Canvas units from the canvas centre to screen pixels (one to one at 1920 x 1080).
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(960.0f, 540.0f); }

    // Builds an event as if the press had happened at the same spot: canvas point (100, 0) becomes
    // (1060, 540) for both positions. A release made this way does not carry the earlier press
    // position, so widgets have to remember the press themselves.
    PointerEventData Pointer(Vector2 canvasPoint, int pointerId = 0) const {
        PointerEventData data;
        data.PointerId = pointerId;
        data.Position = Screen(canvasPoint);
        data.PressPosition = data.Position;
        data.PressEventCamera = &_camera;
        return data;
    }

    RectTransform& AddImage(const std::string& name, RectTransform& parent, const Placement& placement) {
        RectTransform& rect = _tree.Add(name, parent, placement);
        rect.Object().AddComponent<Image>();
        return rect;
    }

    // Outlives the tree: images made from templates hold their textures through it.
    ResourceCache _cache;
    UiTree _tree;
    Camera _camera;
};

// Anchors and pivot all sit in the middle, so the position is the offset between the two centres
// and the size is the full size. Centered({100, 0}, {200, 200}) covers x 0 to 200 and y -100 to
// 100 of its parent.
Placement Centered(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

}  // namespace

TEST_F(WidgetTest, ButtonClicksOnlyForAPressReleasedOverIt) {
    RectTransform& rect = AddImage("Button", _tree.Root(), Centered({0, 0}, {200, 100}));
    auto& button = rect.Object().AddComponent<Button>();
    int clicks = 0;
    button.EventClick.Add([&clicks] { ++clicks; });

    struct Case {
        const char* Name;
        Vector2 Release;
        int Expected;
    };
    // The button covers x -100 to 100 and y -50 to 50, so (50, 20) is over it and (150, 0) is 50
    // past its right edge.
    const Case cases[] = {{"released inside", {50, 20}, 1}, {"released outside", {150, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        clicks = 0;
        PointerEventData down = Pointer({0, 0});
        button.OnPointerDown(down);
        EXPECT_EQ(InteractionVisual::Pressed, button.State().Visual());
        PointerEventData up = Pointer(c.Release);
        button.OnPointerUp(up);
        // The click is delivered in both cases, even for the release outside, so it is the button
        // itself that has to turn it down.
        button.OnPointerClick(up);
        EXPECT_EQ(c.Expected, clicks);
        EXPECT_FALSE(button.State().Pressed());
    }

    // A click the event system reports without a press on this button does nothing.
    clicks = 0;
    PointerEventData stray = Pointer({0, 0});
    // The presses above have both been released, so there is none left for this click to complete.
    button.OnPointerClick(stray);
    EXPECT_EQ(0, clicks);
}

TEST_F(WidgetTest, ButtonShowsItsStateOnItsGraphicAndIgnoresInputWhenNotInteractable) {
    RectTransform& rect = AddImage("Button", _tree.Root(), Centered({0, 0}, {200, 100}));
    auto& image = *rect.Object().GetComponent<Image>();
    auto& button = rect.Object().AddComponent<Button>();
    // The expected colours are read from the button, so the test holds for whatever the default
    // colours are.
    const ColorBlock colors = button.Colors();
    // Adding the button is enough to tint the image; no pointer event is needed first.
    EXPECT_EQ(colors.NormalColor, image.GetColor());
    PointerEventData pointer = Pointer({0, 0});
    button.OnPointerEnter(pointer);
    EXPECT_EQ(colors.HighlightedColor, image.GetColor());
    button.OnPointerDown(pointer);
    EXPECT_EQ(colors.PressedColor, image.GetColor());
    button.OnPointerUp(pointer);
    // The pointer has to leave as well as release: it entered above, and a button with the pointer
    // still over it shows the highlighted colour, not the normal one.
    button.OnPointerExit(pointer);
    EXPECT_EQ(colors.NormalColor, image.GetColor());

    int clicks = 0;
    button.EventClick.Add([&clicks] { ++clicks; });
    button.SetInteractable(false);
    EXPECT_EQ(colors.DisabledColor, image.GetColor());
    button.OnPointerDown(pointer);
    button.OnPointerUp(pointer);
    button.OnPointerClick(pointer);
    // A click made by code is refused too while the button is not interactable, not just pointer
    // input.
    button.Click();
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(InteractionVisual::Disabled, button.State().Visual());

    // Switched off in the middle of a press: the release is no click either.
    button.SetInteractable(true);
    button.OnPointerDown(pointer);
    button.SetInteractable(false);
    // The button is interactable again by the time of the release, so only the press forgotten
    // while it was off can keep the click from counting.
    button.SetInteractable(true);
    button.OnPointerUp(pointer);
    button.OnPointerClick(pointer);
    EXPECT_EQ(0, clicks);
}

TEST_F(WidgetTest, ToggleFlipsOnAClickAndShowsItsCheckmarkWhileOn) {
    // The template contradicts itself on purpose: the toggle is on while its mark is inactive. The
    // toggle has to settle this when it is created by showing the mark.
    const auto document = nlohmann::json::parse(R"({
      "name": "Switch", "layer": "UI",
      "components": [{"type": "RectTransform", "fields": {"SizeDelta": [200, 100]}}, {"type": "Image"},
                     {"type": "Toggle", "fields": {"IsOn": true, "Checkmark": "Mark"}}],
      "children": [{"name": "Mark", "layer": "UI", "active": false, "components": [
        {"type": "RectTransform", "fields": {"SizeDelta": [0, 0]}}, {"type": "Image"}]}]
    })");
    auto blueprint = SceneTemplate::Parse("Tests/Switch", document);
    SceneObject& object = blueprint->Instantiate(&_tree.Root().GetTransform());
    auto& toggle = *object.GetComponent<Toggle>();
    SceneObject& mark = object.GetTransform().Find("Mark")->Object();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf()) << "the template's state shows from the start";

    // Collects each reported value in order. The tap gives false and Click gives true; the silent
    // setter reports nothing, and the SetIsOn(false) after it changes nothing, so the list ends as
    // {false, true}.
    std::vector<bool> changes;
    toggle.EventValueChanged.Add([&changes](bool on) { changes.push_back(on); });
    PointerEventData down = Pointer({0, 0});
    toggle.OnPointerDown(down);
    PointerEventData up = Pointer({10, 10});
    toggle.OnPointerUp(up);
    toggle.OnPointerClick(up);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.ActiveSelf());
    toggle.Click();
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}))
        << "no event without a change or when asked for none";
    EXPECT_FALSE(mark.ActiveSelf());

    // The switch is off here, so a click that got through would turn it on and be noticed.
    toggle.SetInteractable(false);
    toggle.Click();
    EXPECT_FALSE(toggle.IsOn()) << "a disabled switch stays";
}

TEST_F(WidgetTest, SliderJumpsToATapOnItsTrackAndDragsItsHandleWithoutJumping) {
    // A 400-wide track centred on the canvas: x from -200 to 200.
    RectTransform& sliderRect = _tree.Add("Slider", _tree.Root(), Centered({0, 0}, {400, 40}));
    // Neither fill nor handle has a useful size or place of its own; the slider sets both from its
    // value, which is what the width and position checks below measure.
    RectTransform& fill = AddImage("Fill", sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& handle = AddImage("Handle", sliderRect, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}});
    auto& slider = sliderRect.Object().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    std::vector<float> reported;
    slider.EventValueChanged.Add([&reported](float value) { reported.push_back(value); });

    // The tap is 300 units from the track's left end at -200, so the value is 300 / 400 = 0.75 and
    // the fill is 300 wide.
    PointerEventData tap = Pointer({100, 0});
    slider.OnPointerDown(tap);
    EXPECT_FLOAT_EQ(0.75f, slider.Value());
    ASSERT_EQ(1u, reported.size());
    EXPECT_FLOAT_EQ(0.75f, reported[0]);
    EXPECT_FLOAT_EQ(300.0f, fill.Width());
    // X is the handle's left edge, and half its width of 40 brings it to the centre, which has to
    // sit under the tap at 100.
    EXPECT_NEAR(100.0f, UiTree::InParent(handle).X + 20.0f, 0.01f);
    slider.OnPointerUp(tap);

    // Taken 10 units right of the handle's centre and moved 40 to the left: the value follows
    // the movement, not the pointer's spot.
    PointerEventData grab = Pointer({110, 0});
    // The handle covers 80 to 120, so this press takes hold of it and leaves the value alone.
    // Treated as a tap on the track, it would have given 310 / 400 = 0.775.
    slider.OnPointerDown(grab);
    EXPECT_FLOAT_EQ(0.75f, slider.Value());
    slider.OnBeginDrag(grab);
    PointerEventData drag = Pointer({70, 0});
    slider.OnDrag(drag);
    // Moving 40 to the left takes 40 / 400 = 0.1 off 0.75. Following the pointer's spot instead
    // would give 270 / 400 = 0.675, which the narrow tolerance rules out.
    EXPECT_NEAR(0.65f, slider.Value(), 1e-5f);
    // Dragged far past the end: clamped.
    PointerEventData far = Pointer({900, 0});
    slider.OnDrag(far);
    EXPECT_FLOAT_EQ(1.0f, slider.Value());
    slider.OnEndDrag(far);

    // The drags above reported values as well, so the list is emptied to make the next checks
    // count only what follows.
    reported.clear();
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_TRUE(reported.empty());
    // The silent setter skips the event but still moves the visuals: 0.25 x 400 = 100.
    EXPECT_FLOAT_EQ(100.0f, fill.Width());
    slider.SetValue(-3.0f);
    // The event carries the clamped value, 0, and not the -3 that was asked for.
    EXPECT_EQ(std::vector<float>{0.0f}, reported);
}

namespace {

// A vertical list: a 400 x 300 viewport with a 1000-high content anchored at its top.
struct ScrollFixture {
    // Plain pointers to what MakeScroll added to the tree, so they are of use only while that tree
    // exists.
    RectTransform* Viewport;
    RectTransform* Content;
    ScrollView* Scroll;
};

// The list can travel 1000 - 300 = 700 units. The content's y is 0 at the top of the list and 700
// at its end, because a larger y moves the content up; the tests below take their limits from
// this.
ScrollFixture MakeScroll(UiTree& tree, ScrollMovement movement) {
    RectTransform& viewport = tree.Add("Scroll", tree.Root(), Centered({0, 0}, {400, 300}));
    viewport.Object().AddComponent<RectMask>();
    // Stretched to the viewport's width, with anchors and pivot at the top edge, so that y = 0
    // lines up the two top edges.
    RectTransform& content = tree.Add("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    auto& scroll = viewport.Object().AddComponent<ScrollView>();
    scroll.SetContent(&content);
    scroll.MovementType = movement;
    return {&viewport, &content, &scroll};
}

}  // namespace

TEST_F(WidgetTest, ScrollViewFollowsADragAndGlidesToAStopAfterAFling) {
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Elastic);
    PointerEventData drag = Pointer({0, 0});
    s.Scroll->OnBeginDrag(drag);
    // A fast upward fling: 20 units a frame for 5 frames at 60 frames a second.
    for (int frame = 1; frame <= 5; ++frame) {
        drag = Pointer({0, 20.0f * static_cast<float>(frame)});
        s.Scroll->OnDrag(drag);
        // Stepping once per drag event gives the view the time from which it can work out a speed:
        // 20 units in 1/60 second is 1200 a second, comfortably over the 500 asked for below.
        s.Scroll->Step(1.0f / 60.0f);
    }
    // Inside its range the content follows the pointer one to one: 5 x 20 = 100.
    EXPECT_FLOAT_EQ(100.0f, s.Content->AnchoredPosition().y);
    s.Scroll->OnEndDrag(drag);
    EXPECT_GT(s.Scroll->Velocity().y, 500.0f);

    float previous = s.Content->AnchoredPosition().y;
    int frames = 0;
    // The cap of 600 frames, ten seconds, keeps a glide that never ends from hanging the test; the
    // check after the loop reports that case.
    for (; frames < 600 && s.Scroll->Velocity() != Vector2(0.0f); ++frames) {
        s.Scroll->Step(1.0f / 60.0f);
        EXPECT_GE(s.Content->AnchoredPosition().y, previous);  // keeps going the same way
        previous = s.Content->AnchoredPosition().y;
    }
    EXPECT_LT(frames, 600) << "the glide never stopped";
    // The glide has to add more than 100 units to the 100 that were dragged, so a view that stops
    // dead on release fails.
    EXPECT_GT(previous, 200.0f);
    EXPECT_LE(previous, 700.0f);                             // within the scroll range
    EXPECT_FLOAT_EQ(0.0f, s.Content->AnchoredPosition().x);  // horizontal is off
}

TEST_F(WidgetTest, ScrollViewStretchesPastAnEdgeAndSpringsBack) {
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Elastic);
    PointerEventData drag = Pointer({0, 0});
    s.Scroll->OnBeginDrag(drag);
    drag = Pointer({0, -200});  // pull the top of the list down, past its edge
    s.Scroll->OnDrag(drag);
    // Read before the release, since the steps after it pull the content back.
    const float stretched = s.Content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f);  // resisted
    s.Scroll->OnEndDrag(drag);
    // 120 steps make two seconds, by the end of which both the offset and the velocity have to be
    // gone.
    for (int frame = 0; frame < 120; ++frame) {
        s.Scroll->Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(0.0f, s.Content->AnchoredPosition().y, 0.01f);
    EXPECT_EQ(Vector2(0.0f), s.Scroll->Velocity());
}

TEST_F(WidgetTest, ClampedScrollViewStopsAtItsEdges) {
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Clamped);
    PointerEventData drag = Pointer({0, 0});
    s.Scroll->OnBeginDrag(drag);
    drag = Pointer({0, -200});
    s.Scroll->OnDrag(drag);
    // Dragging down from the top would take y to -200; a clamped view does not give way at all,
    // where an elastic one stretches.
    EXPECT_FLOAT_EQ(0.0f, s.Content->AnchoredPosition().y);
    drag = Pointer({0, 2000});
    s.Scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(700.0f, s.Content->AnchoredPosition().y);
    s.Scroll->OnEndDrag(drag);
    s.Scroll->SetVelocity({0, 5000});
    // One step at 5000 units a second would move the content about 83 further. At the edge it
    // stays put and loses its velocity, so it does not keep pushing against the limit.
    s.Scroll->Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(700.0f, s.Content->AnchoredPosition().y);
    EXPECT_EQ(Vector2(0.0f), s.Scroll->Velocity());
}

TEST_F(WidgetTest, ScrollViewScrollsByCode) {
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Elastic);
    EXPECT_FLOAT_EQ(1.0f, s.Scroll->VerticalNormalizedPosition());  // at the top
    // The normalized position counts from the bottom: 1 is the top of the list and 0 its end. So y
    // is (1 - n) x 700, which gives 700 for 0 and 350 for 0.5.
    s.Scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(700.0f, s.Content->AnchoredPosition().y);
    s.Scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(350.0f, s.Content->AnchoredPosition().y);
    EXPECT_FLOAT_EQ(0.5f, s.Scroll->VerticalNormalizedPosition());
}

// A slot in the list takes the drag, hands it to the scroll view, then keeps it for itself.
TEST_F(WidgetTest, ADragHandedOnByAChildScrollsUntilTheChildTakesItBack) {
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Elastic);
    RectTransform& slot = AddImage("Slot", *s.Content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 100}});
    // The search starts at the slot and climbs through the content to the viewport, the object
    // that carries the scroll view.
    ScrollView* scroll = ScrollView::FindParent(slot.Object());
    ASSERT_EQ(s.Scroll, scroll);

    PointerEventData drag = Pointer({0, 0});
    // The events go to the scroll view directly, in the way a slot would pass them on; the slot
    // here is a plain image and handles none itself.
    scroll->OnBeginDrag(drag);
    drag = Pointer({0, 50});
    scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(50.0f, s.Content->AnchoredPosition().y);
    // The slot decides the drag is its own: the scroll view gets the end and stops.
    scroll->OnEndDrag(drag);
    EXPECT_FALSE(scroll->Dragging());
    // Ending a drag can leave a glide behind, so the speed is cleared as well; otherwise the list
    // could drift on while the slot keeps the drag.
    scroll->StopMovement();
    PointerEventData later = Pointer({0, 300});
    scroll->OnDrag(later);  // not handed on: ignored
    // Had the late event counted, the content would have followed the pointer far beyond 50.
    EXPECT_FLOAT_EQ(50.0f, s.Content->AnchoredPosition().y);
}

TEST_F(WidgetTest, RaycasterReportsTopmostFirstAndLetsPassThroughWhatAsksTo) {
    auto& raycaster = _tree.CanvasObject.AddComponent<GraphicRaycaster>();
    // Back covers x -300 to 300 and Front 0 to 200, so x = 100 meets both, x = -100 only Back and
    // x = 500 neither. Front is the later sibling and therefore on top.
    AddImage("Back", _tree.Root(), Centered({0, 0}, {600, 600}));
    RectTransform& front = AddImage("Front", _tree.Root(), Centered({100, 0}, {200, 200}));
    RectTransform& label = _tree.Add("Label", front, Centered({0, 0}, {100, 50}));
    // The label covers x 50 to 150 and lies right under the first probe, so leaving it out of the
    // results shows that the flag is respected.
    label.Object().AddComponent<Image>().RaycastTarget = false;

    // Returns the names in the order the raycaster reports them and checks along the way that each
    // result names the camera it was found through.
    auto hitNames = [&](Vector2 at) {
        std::vector<RaycastResult> results;
        raycaster.Raycast(Pointer(at), results);
        std::vector<std::string> names;
        for (const auto& result : results) {
            names.push_back(result.Object->Name);
            EXPECT_EQ(&_camera, result.EventCamera);
        }
        return names;
    };
    EXPECT_EQ((std::vector<std::string>{"Front", "Back"}), hitNames({100, 0}));
    EXPECT_EQ((std::vector<std::string>{"Back"}), hitNames({-100, 0}));
    EXPECT_TRUE(hitNames({500, 0}).empty());

    // A group that does not block raycasts lets the pointer reach what lies behind it.
    front.Object().AddComponent<CanvasGroup>().BlocksRaycasts = false;
    EXPECT_EQ((std::vector<std::string>{"Back"}), hitNames({100, 0}));
}

TEST_F(WidgetTest, RaycasterMissesContentClippedAwayByAMask) {
    auto& raycaster = _tree.CanvasObject.AddComponent<GraphicRaycaster>();
    const ScrollFixture s = MakeScroll(_tree, ScrollMovement::Elastic);
    // Gives the viewport a graphic of its own, so that it can be hit too and turns up as "Scroll"
    // behind the item.
    s.Viewport->Object().AddComponent<Image>();
    // Far down the list, under the viewport's lower edge (the viewport ends at y = -150): the
    // item spans y = -250 to -350.
    RectTransform& item = AddImage("Item", *s.Content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -400}, {0, 100}});
    auto names = [&](Vector2 at) {
        std::vector<RaycastResult> results;
        raycaster.Raycast(Pointer(at), results);
        std::vector<std::string> found;
        for (const auto& result : results) {
            found.push_back(result.Object->Name);
        }
        return found;
    };
    // The point lies within the item's own rectangle but 150 below the viewport's lower edge, so
    // only the mask can explain an empty result.
    EXPECT_TRUE(names({0, -300}).empty());
    // Scrolled 350 up into view, it is hit.
    s.Scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the item's 400 by 100 is added to its lower-left corner. With y now 350 the item
    // covers 0 to 100, so the centre comes out at y = 50, inside the viewport.
    const Vector3 centre =
        item.GetTransform().TransformPoint(Vector3(item.GetRect().X + 200, item.GetRect().Y + 50, 0));
    // The item is a descendant of the viewport and is drawn over it, so it comes first.
    EXPECT_EQ((std::vector<std::string>{"Item", "Scroll"}), names(Vector2(centre)));
}

}  // namespace tessera::engine::test

namespace tessera::engine::test {

// A small screen written as a template: every widget with its fields, references by path.
TEST_F(WidgetTest, WidgetsComeFromTemplatesWithTheirFields) {
    // References are written from the template's root, not from the component that holds them: the
    // slider on "Volume" names its own child as "Volume/Fill".
    const auto document = nlohmann::json::parse(R"({
      "name": "Screen", "layer": "UI",
      "components": [{"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}}],
      "children": [
        {"name": "Play", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [300, 100], "AnchoredPosition": [0, 200]}},
          {"type": "Image", "fields": {"Color": [1, 1, 1, 1]}},
          {"type": "Button", "fields": {"Interactable": false, "Colors": {"DisabledColor": [0.5, 0.5, 0.5, 1]}}}],
         "children": [{"name": "Label", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"Text": "Play", "FontSize": 40, "Alignment": "MiddleCenter", "RaycastTarget": false}}]}]},
        {"name": "Volume", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [400, 40]}},
          {"type": "Slider", "fields": {"Value": 0.5, "FillRect": "Volume/Fill", "HandleRect": "Volume/Handle"}}],
         "children": [
          {"name": "Fill", "layer": "UI", "components": [{"type": "RectTransform", "fields": {"SizeDelta": [0, 0]}}, {"type": "Image"}]},
          {"name": "Handle", "layer": "UI", "components": [{"type": "RectTransform", "fields": {"SizeDelta": [30, 0]}}, {"type": "Image"}]}]},
        {"name": "List", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [400, 300], "AnchoredPosition": [0, -300]}},
          {"type": "RectMask"}, {"type": "CanvasGroup", "fields": {"BlocksRaycasts": true}},
          {"type": "ScrollView", "fields": {"Content": "List/Content", "MovementType": "Clamped"}}],
         "children": [{"name": "Content", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "SizeDelta": [0, 0]}},
          {"type": "GridLayoutGroup", "fields": {"CellSize": [100, 100], "Constraint": "FixedColumnCount", "ConstraintCount": 4}},
          {"type": "ContentSizeFitter", "fields": {"VerticalFit": "PreferredSize"}}]}]}
      ]
    })");
    auto blueprint = SceneTemplate::Parse("Tests/Screen", document);
    SceneObject& screen = blueprint->Instantiate(&_tree.Root().GetTransform());
    // Throws with the path when an object is absent, so the test fails with a message that says
    // which one instead of going through a null pointer.
    auto find = [&screen](const char* path) -> SceneObject& {
        Transform* found = screen.GetTransform().Find(path);
        if (found == nullptr) {
            throw std::runtime_error(std::string("no object at ") + path);
        }
        return found->Object();
    };

    auto* play = find("Play").GetComponent<Button>();
    ASSERT_NE(nullptr, play);
    EXPECT_FALSE(play->Interactable());
    auto* playImage = find("Play").GetComponent<Image>();
    ASSERT_NE(nullptr, playImage);
    // The template makes the image white, so this grey can only come from the button, which
    // applied its disabled colour on creation.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), playImage->GetColor());
    auto* label = find("Play/Label").GetComponent<Text>();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Play", label->GetText());
    EXPECT_EQ(TextAnchor::MiddleCenter, label->Alignment());
    EXPECT_FALSE(label->RaycastTarget);

    auto* slider = find("Volume").GetComponent<Slider>();
    ASSERT_NE(nullptr, slider);
    EXPECT_FLOAT_EQ(0.5f, slider->Value());
    // Compares addresses, so the path has to lead to the object in this very instance and not just
    // to one with the same name.
    EXPECT_EQ(RectTransform::Of(find("Volume/Fill")), slider->FillRect());
    // Half of the 400-wide track: the value from the template also reaches the visuals, without
    // any call to SetValue.
    EXPECT_FLOAT_EQ(200.0f, slider->FillRect()->Width());

    auto* scroll = find("List").GetComponent<ScrollView>();
    ASSERT_NE(nullptr, scroll);
    EXPECT_EQ(RectTransform::Of(find("List/Content")), scroll->Content());
    EXPECT_EQ(ScrollMovement::Clamped, scroll->MovementType);
    auto* grid = find("List/Content").GetComponent<GridLayoutGroup>();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(4, grid->ConstraintCount());
}

}  // namespace tessera::engine::test

namespace tessera::engine::test {

// A template names an image's picture by its texture path; the image shows the whole texture.
TEST_F(WidgetTest, ImageTakesItsPictureFromATexturePathInATemplate) {
    const tests::ScratchDirectory scratch("ui-widget");
    const std::filesystem::path& root = scratch.Path();
    std::filesystem::create_directories(root / "Textures");
    // Writes a 2 by 2 picture with four bytes to a pixel, hence 16 bytes. The template names it
    // without the ".png" ending.
    Screenshot::SavePng(root / "Textures" / "Tile.png", 2, 2, std::vector<std::uint8_t>(16, 200));
    // A copy, not a reference, so it still holds the earlier list after SetRoots and can be used
    // to restore it.
    const auto roots = Resources::Roots();
    std::vector<std::filesystem::path> withTest{root};
    // The earlier roots stay in the list behind the scratch directory, so resources that live
    // there can still be found while the template loads.
    withTest.insert(withTest.end(), roots.begin(), roots.end());
    Resources::SetRoots(withTest);
    const auto document = nlohmann::json::parse(R"({
      "name": "Tile", "layer": "UI",
      "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"Texture": "Textures/Tile"}}]
    })");
    auto blueprint = SceneTemplate::Parse("Tests/Tile", document);
    SceneObject& tile = blueprint->Instantiate(&_tree.Root().GetTransform());
    // The roots are shared by the whole process, so they are put back before the first ASSERT,
    // which would leave the test early and let the scratch path leak into later tests.
    Resources::SetRoots(roots);
    const Image* image = tile.GetComponent<Image>();
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, image->GetSprite());
    ASSERT_NE(nullptr, image->GetSprite()->GetTexture());
    EXPECT_EQ(2, image->GetSprite()->GetTexture()->Width());
}

}  // namespace tessera::engine::test
