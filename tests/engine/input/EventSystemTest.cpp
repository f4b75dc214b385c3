/*
 * Drives the event system with scripted pointer input and compares what the objects under the
 * pointer hear with an expected list. A test places widgets as pixel rectangles in fake
 * raycasters, moves the pointer through the test input and runs frames. The handlers add lines
 * such as "Piece.Drag" to one shared journal, so their order across objects can be checked too.
 * The board behind the widgets is hit by a real collider raycaster. Small handler classes among
 * the tests play a button, a piece that passes its drag to its parent, and an object that
 * redirects a drag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeRaycaster.h"
#include "PointerRecorder.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/ColliderRaycaster.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/TestInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

using namespace tessera::engine;
using namespace tessera::engine::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A 1280x720 screen: a side panel on the left (canvas, priority 10), a popup above it (a second
// canvas, priority 20), and the board behind them all, seen by a camera 72 pixels to the unit.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        input.SetScreenSize(1280, 720);
        camera.SetTargetSize(1280, 720);
        camera.OrthographicSize = 5.0f;
        camera.Position = {0, 0, -10};
        // On the screen the box covers x 28 to 1252 and y 36 to 684, so a point in the outermost
        // strip of pixels, such as (1279, 719), misses the board too.
        board.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(17.0f, 9.0f, 0.1f));
        board.AddComponent<PointerRecorder>(&journal);
        // Registered from the back to the front, so a popup can come first only by its priority,
        // not by the order of registration.
        events.AddRaycaster(boardRaycaster);
        events.AddRaycaster(panels);
        events.AddRaycaster(popups);
    }

    // Throws when the object has no recorder, so a mistake in a test shows up with the object's
    // name and not as a null dereference.
    static PointerRecorder& Recorder(SceneObject& object) {
        auto* recorder = object.GetComponent<PointerRecorder>();
        if (recorder == nullptr) {
            throw std::logic_error(object.Name + " has no recorder");
        }
        return *recorder;
    }

    // Makes an object that records to the shared journal. Hover events stay out unless a test
    // turns them on, so moving the pointer doesn't add lines to the other tests' lists.
    SceneObject& Widget(const std::string& name, Transform* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent);
        object.AddComponent<PointerRecorder>(&journal);
        return object;
    }

    Scene scene;
    Input input;
    EventSystem events{input};
    TestInput test{input, TestInput::Route::Direct};
    Camera camera;
    ColliderRaycaster boardRaycaster{camera};
    FakeRaycaster panels{10};
    FakeRaycaster popups{20};
    // The recorders hold a pointer to this one list, which is what puts the events of different
    // objects in a single order.
    std::vector<std::string> journal;
    // Created from the scene, so it must be declared after it.
    SceneObject& board = scene.CreateObject("Board");
};

struct TapCase {
    Vector2 At;
    const char* Clicked;  // null: nothing
};

class TopmostTest : public EventSystemTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TopmostTest, TapReachesTheTopmostWidgetAndTheBoardOnlyWhereNoWidgetCovers) {
    SceneObject& panel = Widget("Panel");
    SceneObject& slot = Widget("Slot", &panel.GetTransform());
    SceneObject& popup = Widget("Popup");
    // Label has no parent, so a tap it blocks can't be taken by an ancestor either, although the
    // panel lies under it.
    SceneObject& label = scene.CreateObject("Label");  // no handler, blocks
    SceneObject& glass = scene.CreateObject("Glass");  // no handler, lets events through
    panels.Add({0, 0, 300, 720}, panel);
    // Rectangles are x, y, width and height: the slot covers 20 to 120 both ways. The popup starts
    // at x = 100, which is why (110, 60) lies on both and (50, 60) only on the slot.
    panels.Add({20, 20, 100, 100}, slot);
    panels.Add({200, 600, 60, 60}, label);
    panels.Add({900, 0, 100, 720}, glass, true);
    popups.Add({100, 50, 300, 100}, popup);

    test.Tap(GetParam().At);
    std::vector<std::string> clicks;
    // The journal also holds presses and releases; only the clicks are kept. Matching the whole
    // list below shows that one object alone was clicked, for example the slot without its parent,
    // the panel.
    for (const auto& line : journal) {
        if (line.ends_with(".Click")) {
            clicks.push_back(line);
        }
    }
    if (GetParam().Clicked == nullptr) {
        EXPECT_THAT(clicks, IsEmpty());
    } else {
        EXPECT_THAT(clicks, ElementsAre(std::string(GetParam().Clicked) + ".Click"));
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TopmostTest,
                         ::testing::Values(TapCase{{50, 300}, "Panel"},   // panel only
                                           TapCase{{50, 60}, "Slot"},     // slot over the panel
                                           TapCase{{110, 60}, "Popup"},   // popup over the slot
                                           TapCase{{350, 100}, "Popup"},  // popup over the board
                                           TapCase{{700, 300}, "Board"},  // nothing over the board
                                           TapCase{{950, 300}, "Board"},  // pass-through glass
                                           TapCase{{210, 610}, nullptr},  // a label blocks
                                           TapCase{{1279, 719}, nullptr}  // beside the board
                                           ));

TEST_F(EventSystemTest, EqualPrioritiesMergeBySortingOrder) {
    // Both have priority 30, so the second number, the sorting order, has to decide. The lower one
    // is registered first, so the order of registration would give the opposite result.
    FakeRaycaster low{30, 1};
    FakeRaycaster high{30, 5};
    events.AddRaycaster(low);
    events.AddRaycaster(high);
    SceneObject& a = Widget("A");
    SceneObject& b = Widget("B");
    low.Add({0, 0, 100, 100}, a);
    high.Add({0, 0, 100, 100}, b);
    PointerEventData data;
    data.Position = {50, 50};
    std::vector<RaycastResult> results;
    events.RaycastAll(data, results);
    ASSERT_EQ(results.size(), 3u);  // both widgets and the board
    EXPECT_EQ(results[0].Object, &b);
    EXPECT_EQ(results[1].Object, &a);
    EXPECT_EQ(results[2].Object, &board);
    EXPECT_EQ(results[2].EventCamera, &camera);
}

TEST_F(EventSystemTest, RaycasterSourcesAreAskedAnewForEveryRaycast) {
    FakeRaycaster overlay{50};
    SceneObject& dialog = Widget("Dialog");
    overlay.Add({0, 0, 1280, 720}, dialog);
    panels.Add({0, 0, 100, 100}, Widget("Slot"));
    bool shown = false;
    // The source is called during a raycast and reads the flag by reference, so flipping it below
    // is enough to change the next result.
    const Subscription source = events.AddRaycasterSource([&](std::vector<IRaycaster*>& out) {
        if (shown) {
            out.push_back(&overlay);
            out.push_back(&panels);  // already added: asked once
        }
    });
    PointerEventData data;
    data.Position = {50, 50};
    std::vector<RaycastResult> results;
    events.RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);  // the slot and the board
    shown = true;
    events.RaycastAll(data, results);
    // The dialog, the slot and the board. Asking the panels twice would list the slot twice and
    // give four. The same vector is passed each time, so the counts also show that RaycastAll
    // replaces what it held.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Object, &dialog);
    // The flag is still true here, so only the removal can bring the count back to two.
    events.RemoveRaycasterSource(source);
    events.RaycastAll(data, results);
    EXPECT_EQ(results.size(), 2u);
}

struct ReleaseCase {
    const char* Name;
    Vector2 Press;
    Vector2 Release;
    std::vector<std::string> Expected;
};

class ClickTest : public EventSystemTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Takes presses and clicks, no drags (as a button does).
class ButtonRecorder : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    explicit ButtonRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData&) override { _journal->push_back("Button.Down"); }
    void OnPointerUp(PointerEventData&) override { _journal->push_back("Button.Up"); }
    void OnPointerClick(PointerEventData&) override { _journal->push_back("Button.Click"); }

private:
    std::vector<std::string>* _journal;
};

TEST_P(ClickTest, ClickNeedsPressAndReleaseInside) {
    SceneObject& button = scene.CreateObject("Button");
    button.AddComponent<ButtonRecorder>(&journal);
    panels.Add({0, 0, 200, 100}, button);
    Recorder(board).Journal = nullptr;  // only the button's view
    // Press, move and release get a frame each, so that the event system handles them one after
    // another.
    test.Down(0, GetParam().Press);
    test.RunFrame();
    test.Move(0, GetParam().Release);
    test.RunFrame();
    test.Up(0, GetParam().Release);
    test.RunFrame();
    EXPECT_EQ(journal, GetParam().Expected);
}

// A release elsewhere still gives the button its Up, since it took the press, but no click. A
// press that began on the board gives it nothing, not even the Up when it ends over the button.
INSTANTIATE_TEST_SUITE_P(
    Releases, ClickTest,
    ::testing::Values(ReleaseCase{"Inside", {50, 50}, {52, 51}, {"Button.Down", "Button.Up", "Button.Click"}},
                      ReleaseCase{"Elsewhere", {50, 50}, {500, 400}, {"Button.Down", "Button.Up"}},
                      ReleaseCase{"IntoIt", {500, 400}, {50, 50}, {}}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndLosesTheClick) {
    SceneObject& piece = Widget("Piece");
    panels.Add({0, 0, 300, 300}, piece);
    events.DragThreshold = 10.0f;
    test.Down(0, {100, 100});
    test.RunFrame();
    // 6 pixels from the press, with a threshold of 10; the next move is 12 away and starts the
    // drag.
    test.Move(0, {106, 100});  // under the threshold
    test.RunFrame();
    test.Move(0, {112, 100});
    test.RunFrame();
    test.Move(0, {150, 130});
    test.RunFrame();
    test.Up(0, {150, 130});
    test.RunFrame();
    // The move that starts the drag also brings the first Drag. There is no Click, although the
    // release is still inside the piece, and Up comes before EndDrag.
    EXPECT_THAT(journal, ElementsAre("Piece.Down", "Piece.BeginDrag", "Piece.Drag", "Piece.Drag", "Piece.Up",
                                     "Piece.EndDrag"));
    const auto& recorder = Recorder(piece);
    // The two drags carry (6, 0) and (38, 30), the steps from 106 to 112 and from there to (150,
    // 130). The first 6 pixels, below the threshold, aren't made up for.
    EXPECT_EQ(recorder.Dragged, Vector2(44, 30));  // from the first move past the threshold
    EXPECT_EQ(recorder.Last.Position, Vector2(150, 130));
    EXPECT_EQ(recorder.Last.PressPosition, Vector2(100, 100));
}

// A piece in a horizontal strip: sideways drags scroll the strip, so the piece hands them to the
// strip one event at a time; once the drag turns upwards the piece ends the strip's drag and takes
// the rest itself.
class StripPiece : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit StripPiece(std::vector<std::string>* journal) : _journal(journal) {}

    void OnBeginDrag(PointerEventData& data) override {
        // Decided by the movement that starts the drag; when both directions are equal the piece
        // keeps it.
        _handedOn = std::abs(data.Delta.x) > std::abs(data.Delta.y);
        if (_handedOn) {
            // The search starts at the parent; starting at this object would find this handler
            // again.
            ExecuteEvents::ExecuteHierarchy<IBeginDragHandler>(ExecuteEvents::Parent(Object()), data);
        } else {
            _journal->push_back("Piece.BeginDrag");
        }
    }
    void OnDrag(PointerEventData& data) override {
        // Only a clearly upward move, more than twice as far up as sideways, takes the drag back.
        // The strip gets its EndDrag first, and the same event then goes on below as the piece's
        // first Drag. The flag isn't set again before the next BeginDrag, so a drag taken back
        // stays with the piece.
        if (_handedOn && data.Delta.y > 2.0f * std::abs(data.Delta.x)) {
            ExecuteEvents::ExecuteHierarchy<IEndDragHandler>(ExecuteEvents::Parent(Object()), data);
            _handedOn = false;
            _journal->push_back("Piece.BeginDrag");
        }
        if (_handedOn) {
            ExecuteEvents::ExecuteHierarchy<IDragHandler>(ExecuteEvents::Parent(Object()), data);
        } else {
            _journal->push_back("Piece.Drag");
        }
    }
    void OnEndDrag(PointerEventData& data) override {
        // The end goes to whoever holds the drag, so a strip whose drag was already ended above
        // doesn't hear a second one.
        if (_handedOn) {
            ExecuteEvents::ExecuteHierarchy<IEndDragHandler>(ExecuteEvents::Parent(Object()), data);
        } else {
            _journal->push_back("Piece.EndDrag");
        }
    }

private:
    std::vector<std::string>* _journal;
    bool _handedOn = false;
};

TEST_F(EventSystemTest, DragHandedToTheParentThenTakenBackByTheChild) {
    SceneObject& strip = Widget("Strip");
    SceneObject& piece = scene.CreateObject("Piece", &strip.GetTransform());
    piece.AddComponent<StripPiece>(&journal);
    panels.Add({0, 0, 600, 200}, strip);
    panels.Add({100, 50, 100, 100}, piece);
    test.Down(0, {150, 100});
    test.RunFrame();
    test.Move(0, {170, 102});  // sideways: the strip's
    test.RunFrame();
    test.Move(0, {185, 103});
    test.RunFrame();
    // The step is (1, 37), and 37 is more than 2, so the piece takes over. The following step
    // (-16, 20) wouldn't pass that check, but the drag is no longer the strip's and stays with the
    // piece.
    test.Move(0, {186, 140});  // upwards: the piece's from now on
    test.RunFrame();
    test.Move(0, {170, 160});
    test.RunFrame();
    test.Up(0, {170, 160});
    test.RunFrame();
    // The strip hears the press (the piece has no press handler) and loses it when the drag starts.
    EXPECT_THAT(journal,
                ElementsAre("Strip.Down", "Strip.Up", "Strip.BeginDrag", "Strip.Drag", "Strip.Drag",
                            "Strip.EndDrag", "Piece.BeginDrag", "Piece.Drag", "Piece.Drag", "Piece.EndDrag"));
    // The strip's two drags are (20, 2) and (15, 1); the steps after the piece took over don't
    // count.
    EXPECT_EQ(Recorder(strip).Dragged, Vector2(35, 3));
}

// Hands the whole drag over by pointing eventData.PointerDrag at another object; the strip gives
// it back the same way.
class Handover : public Component, public IBeginDragHandler, public IDragHandler {
public:
    explicit Handover(std::vector<std::string>* journal, SceneObject* giveTo, int afterDrags)
        : _journal(journal), _giveTo(giveTo), _afterDrags(afterDrags) {}
    void OnBeginDrag(PointerEventData&) override { _journal->push_back(Object().Name + ".BeginDrag"); }
    void OnDrag(PointerEventData& data) override {
        _journal->push_back(Object().Name + ".Drag");
        // The count keeps growing after the match, so the drag is given away once only. The new
        // target takes effect with the next Drag event.
        if (++_drags == _afterDrags) {
            data.PointerDrag = _giveTo;
        }
    }

private:
    std::vector<std::string>* _journal;
    SceneObject* _giveTo;
    int _afterDrags;
    int _drags = 0;
};

TEST_F(EventSystemTest, DragTargetCanChangeMidDragAndComeBack) {
    SceneObject& strip = scene.CreateObject("Strip");
    SceneObject& piece = scene.CreateObject("Piece", &strip.GetTransform());
    piece.AddComponent<Handover>(&journal, &strip, 1);
    strip.AddComponent<Handover>(&journal, &piece, 2);
    panels.Add({0, 0, 600, 200}, piece);
    test.Drag({100, 100}, {160, 100}, 5);
    // The piece hands over after its first Drag and the strip after its second. The strip gets no
    // BeginDrag although it handles that event, and it receives drags without being in a
    // raycaster. Back at the piece the count is 2 and 3, past its limit of 1, so it keeps the
    // drag.
    EXPECT_THAT(journal, ElementsAre("Piece.BeginDrag", "Piece.Drag", "Strip.Drag", "Strip.Drag",
                                     "Piece.Drag", "Piece.Drag"));
}

TEST_F(EventSystemTest, WheelScrollsWhatIsUnderThePointer) {
    SceneObject& list = Widget("List");
    panels.Add({0, 0, 300, 720}, list);
    test.Hover({700, 300});
    test.Wheel(2.0f);
    test.RunFrame();
    test.Hover({100, 300});
    test.Wheel(-1.0f);
    test.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Board.Scroll", "List.Scroll"));
    EXPECT_FLOAT_EQ(Recorder(list).Last.ScrollDelta, -1.0f);
    // Only the last frame's wheel movement; added to the earlier 2 it would be 1.
    EXPECT_FLOAT_EQ(input.ZoomDelta(), -1.0f);
}

// The slot is a child of the panel, so going onto it and back doesn't leave the panel: one Enter
// and one Exit for the panel, with the slot's pair between them. The last point is beside both, on
// the board, which doesn't record hovering but still counts as an object under the pointer.
TEST_F(EventSystemTest, HoverEntersAndExitsWithTheParents) {
    SceneObject& panel = scene.CreateObject("Panel");
    panel.AddComponent<PointerRecorder>(&journal, true);
    SceneObject& slot = scene.CreateObject("Slot", &panel.GetTransform());
    slot.AddComponent<PointerRecorder>(&journal, true);
    panels.Add({0, 0, 300, 720}, panel);
    panels.Add({0, 0, 100, 100}, slot);
    test.Hover({200, 300});
    test.RunFrame();
    test.Hover({50, 50});
    test.RunFrame();
    test.Hover({200, 50});
    test.RunFrame();
    test.Hover({700, 50});
    test.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Panel.Enter", "Slot.Enter", "Slot.Exit", "Panel.Exit"));
    EXPECT_TRUE(events.IsPointerOverObject(EventSystem::HoverPointerId));  // the board
}

TEST_F(EventSystemTest, MouseClickIsAClickAndKeepsHovering) {
    SceneObject& button = Widget("Button");
    Recorder(button).RecordHover = true;
    panels.Add({0, 0, 200, 100}, button);
    test.Hover({50, 50});
    test.RunFrame();
    test.Tap({50, 50}, TestInput::Mouse);
    // One more frame after the tap, so that an Exit or a second Enter caused by the release would
    // show up in the journal.
    test.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Button.Enter", "Button.Down", "Button.Up", "Button.Click"));
}

TEST_F(EventSystemTest, CancelledTouchReleasesWithoutClick) {
    SceneObject& button = Widget("Button");
    panels.Add({0, 0, 200, 100}, button);
    test.Down(0, {50, 50});
    test.RunFrame();
    // The pointer is still over the button, so a normal release here would have been a click.
    test.Cancel(0);
    test.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Button.Down", "Button.Up"));
}

}  // namespace
