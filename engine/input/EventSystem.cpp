/*
 * Turns touches, mouse hovering and scrolling into pointer events on scene objects. Process feeds
 * the touches to Press, Move and Release, then handles a free mouse and the zoom. These cast
 * through RaycastAll, which leaves the hits topmost first in _results, pick receivers from them
 * with Select, and leave enters and exits to UpdateHover. A finger's state is dropped after its
 * release, while the mouse's hover state lasts as long as the system and lends its entered objects
 * to a mouse press. _results is shared, so each cast overwrites the one before.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/runtime/MainLoop.h"

namespace tessera::engine {

namespace {
// The newest event system; each one remembers the system it replaced and puts it back when
// destroyed while current.
EventSystem* g_current = nullptr;

// Looks at the object and its ancestors, because a press on a label inside a button belongs to the
// button. An object that takes only drags counts too, so that it can stop the search in Select.
bool TakesPress(SceneObject* object) {
    for (SceneObject* current = object; current != nullptr; current = ExecuteEvents::Parent(*current)) {
        if (ExecuteEvents::CanHandle<IPointerDownHandler>(current) ||
            ExecuteEvents::CanHandle<IPointerClickHandler>(current) ||
            ExecuteEvents::CanHandle<IBeginDragHandler>(current) ||
            ExecuteEvents::CanHandle<IDragHandler>(current)) {
            return true;
        }
    }
    return false;
}

// Whether a should be tried before b (both from raycasters of the same priority).
bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.SortingOrder != b.SortingOrder) {
        return a.SortingOrder > b.SortingOrder;
    }
    if (a.Depth != b.Depth) {
        return a.Depth > b.Depth;
    }
    // Hits that are equal in all three compare false both ways, which RaycastAll uses to keep the
    // earlier raycaster in front.
    return a.Distance < b.Distance;
}
}  // namespace

EventSystem::EventSystem(Input& input) : _input(input), _previous(g_current) {
    g_current = this;
    _hover.Data.PointerId = HoverPointerId;
}

EventSystem::EventSystem(MainLoop& loop, Input& input) : EventSystem(input) {
    _loop = &loop;
    _phase = loop.On(FramePhase::PointerDispatch, [this] { Process(); });
}

EventSystem::~EventSystem() {
    if (_loop != nullptr) {
        // The callback captures this, so it must be gone from the loop before the object is.
        _loop->Off(FramePhase::PointerDispatch, _phase);
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

EventSystem& EventSystem::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("EventSystem::Current(): no event system exists");
    }
    return *g_current;
}

bool EventSystem::HasCurrent() {
    return g_current != nullptr;
}

void EventSystem::AddRaycaster(IRaycaster& raycaster) {
    // Adding a raycaster twice keeps its first entry and its first place in the order.
    if (std::none_of(_raycasters.begin(), _raycasters.end(),
                     [&](const Listed& listed) { return listed.Raycaster == &raycaster; })) {
        _raycasters.push_back({&raycaster, _nextOrder++});
    }
}

void EventSystem::RemoveRaycaster(IRaycaster& raycaster) {
    std::erase_if(_raycasters, [&](const Listed& listed) { return listed.Raycaster == &raycaster; });
}

Subscription EventSystem::AddRaycasterSource(RaycasterSource source) {
    const Subscription subscription = _nextSource++;
    _sources.emplace_back(subscription, std::move(source));
    return subscription;
}

void EventSystem::RemoveRaycasterSource(Subscription subscription) {
    std::erase_if(_sources, [subscription](const auto& entry) { return entry.first == subscription; });
}

// Builds _asked, the raycasters for one cast: the added ones plus whatever the sources offer now,
// without nulls or duplicates, sorted by falling priority.
void EventSystem::CollectRaycasters() {
    _asked.assign(_raycasters.begin(), _raycasters.end());
    // A local count that goes on from _nextOrder without using it up, so at equal priority
    // raycasters from sources come after the added ones.
    int order = _nextOrder;
    for (const auto& [subscription, source] : _sources) {
        _fromSources.clear();
        source(_fromSources);
        for (IRaycaster* raycaster : _fromSources) {
            const bool known = std::any_of(_asked.begin(), _asked.end(), [raycaster](const Listed& listed) {
                return listed.Raycaster == raycaster;
            });
            if (raycaster != nullptr && !known) {
                _asked.push_back({raycaster, order++});
            }
        }
    }
    // Priorities may change (a canvas moved in front), so the order is taken anew each time.
    std::sort(_asked.begin(), _asked.end(), [](const Listed& a, const Listed& b) {
        const int pa = a.Raycaster->Priority();
        const int pb = b.Raycaster->Priority();
        // Order is unique within _asked, so ties are settled the same way each time although
        // std::sort isn't stable.
        return pa != pb ? pa > pb : a.Order < b.Order;
    });
}

// Fills results from the highest priority to the lowest. Raycasters that share a priority are
// merged hit by hit, so a canvas and its equal can interleave by sorting order, depth and
// distance.
void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    CollectRaycasters();
    std::size_t i = 0;
    while (i < _asked.size()) {
        const int priority = _asked[i].Raycaster->Priority();
        std::size_t j = i + 1;
        // The sort put equal priorities side by side, so i up to j is one whole group.
        while (j < _asked.size() && _asked[j].Raycaster->Priority() == priority) {
            ++j;
        }
        if (j - i == 1) {
            _asked[i].Raycaster->Raycast(eventData, results);
        } else {
            // Each raycaster's own order is kept; between them the topmost head goes first.
            _groupResults.clear();
            _groupEnds.clear();
            for (std::size_t k = i; k < j; ++k) {
                _asked[k].Raycaster->Raycast(eventData, _groupResults);
                // Hits of the whole group lie in one list, and each end marks where a raycaster's
                // part stops. Parts of 3 and 2 hits give ends 3 and 5, and heads that start at 0
                // and 3.
                _groupEnds.push_back(_groupResults.size());
            }
            std::vector<std::size_t>& heads = _groupHeads;
            heads.resize(_groupEnds.size());
            for (std::size_t g = 0; g < heads.size(); ++g) {
                heads[g] = g == 0 ? 0 : _groupEnds[g - 1];
            }
            for (;;) {
                // The value heads.size() means no head chosen yet; if it is still there after the
                // scan, each part is used up.
                std::size_t best = heads.size();
                for (std::size_t g = 0; g < heads.size(); ++g) {
                    if (heads[g] < _groupEnds[g] &&
                        (best == heads.size() ||
                         Above(_groupResults[heads[g]], _groupResults[heads[best]]))) {
                        // Above must be strictly true to replace the choice, so on a tie the
                        // raycaster asked first wins.
                        best = g;
                    }
                }
                if (best == heads.size()) {
                    break;
                }
                results.push_back(_groupResults[heads[best]++]);
            }
        }
        i = j;
    }
}

// Returns the first hit whose object the test accepts. A hit that isn't accepted ends the search
// unless it is marked PassThrough. The pointer goes into _results and is good only until the next
// RaycastAll.
template <class Handles>
const RaycastResult* EventSystem::Select(Handles handles) const {
    for (const RaycastResult& result : _results) {
        if (handles(result.Object)) {
            return &result;
        }
        if (!result.PassThrough) {
            return nullptr;  // it covers whatever lies behind it
        }
    }
    return nullptr;
}

// Finds the finger's state or adds a blank one. A blank state has Down unset, which is how Move
// and Release recognise a finger whose press was not seen.
EventSystem::PointerState& EventSystem::StateFor(int fingerId) {
    for (PointerState& state : _pointers) {
        if (state.Data.PointerId == fingerId) {
            return state;
        }
    }
    PointerState& added = _pointers.emplace_back();
    added.Data.PointerId = fingerId;
    return added;
}

void EventSystem::ForgetState(int pointerId) {
    std::erase_if(_pointers,
                  [pointerId](const PointerState& state) { return state.Data.PointerId == pointerId; });
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    if (pointerId == HoverPointerId) {
        // Without a mouse the hover state may hold old data, so it is not offered.
        return _input.MousePresent() ? &_hover.Data : nullptr;
    }
    for (const PointerState& state : _pointers) {
        if (state.Data.PointerId == pointerId) {
            return &state.Data;
        }
    }
    return nullptr;
}

// Press moves the mouse's entered object into the touch's own state, so while the mouse is held,
// the touch's finger id gives the answer and the hover id does not.
bool EventSystem::IsPointerOverObject(int pointerId) const {
    const PointerEventData* data = FindPointer(pointerId);
    return data != nullptr && data->PointerEnter != nullptr;
}

// Runs one frame of input. Touches come first, so that a mouse press or release has handed its
// hover state over before Hover looks at it.
void EventSystem::Process() {
    bool mouseDown = false;
    for (const Touch& touch : _input.Touches()) {
        // Set by a touch in any phase, even Ended, so the frame of a mouse release doesn't hover
        // again: Release has already done that.
        mouseDown = mouseDown || touch.FromMouse;
        switch (touch.Phase) {
            case TouchPhase::Began:
                Press(StateFor(touch.FingerId), touch);
                break;
            case TouchPhase::Moved:
                Move(StateFor(touch.FingerId), touch);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                PointerState& state = StateFor(touch.FingerId);
                // A last movement is played as a move first, so a drag that crosses the threshold
                // in its final frame still begins before it ends.
                if (touch.DeltaPosition != Vector2(0.0f)) {
                    Move(state, touch);
                }
                Release(state, touch, touch.Phase == TouchPhase::Canceled);
                // Only after Release, which still uses the state to send the exits; the reference
                // is dead from here on.
                ForgetState(touch.FingerId);
                break;
            }
        }
    }
    if (_input.MousePresent() && !mouseDown) {
        Hover();
    }
    if (_input.ZoomDelta() != 0.0f) {
        Scroll(_input.ZoomDelta());
    }
}

void EventSystem::Press(PointerState& state, const Touch& touch) {
    PointerEventData& data = state.Data;
    data = PointerEventData{};
    data.PointerId = touch.FingerId;
    data.Position = touch.Position;
    data.PressPosition = touch.Position;
    data.EligibleForClick = true;
    state.Down = true;
    if (touch.FromMouse) {
        // The hovering mouse goes down: what it is over stays entered.
        PointerState& hover = _hover;
        // Taking the list along means UpdateHover below sends no second enter to objects the mouse
        // was already over, and no exit to those it is still over.
        state.Hovered = std::move(hover.Hovered);
        hover.Hovered.clear();
        data.PointerEnter = hover.Data.PointerEnter;
        hover.Data.PointerEnter = nullptr;
        // Makes the next Hover cast even at an unchanged position; after a canceled press nothing
        // else would enter the objects again.
        _hoverValid = false;
    }
    RaycastAll(data, _results);
    // Hovering follows the topmost hit whether or not it handles anything, while the press target
    // is chosen separately by Select.
    UpdateHover(state, _results.empty() ? nullptr : _results.front().Object);

    const RaycastResult* target = Select(TakesPress);
    SceneObject* hit = target != nullptr ? target->Object : nullptr;
    if (target != nullptr) {
        data.PressEventCamera = target->EventCamera;
        data.WorldPosition = target->WorldPosition;
    }
    // The event data is reused from one event to the next, so the flag is cleared before each
    // dispatch to keep an earlier handler's mark from carrying over.
    data.Used = false;
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, data);
    state.ClickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // When nothing handles the press itself, the click target stands in, so the release still has
    // an object to send the pointer up to.
    data.PointerPress = pressed != nullptr ? pressed : state.ClickTarget;
    state.DragCandidate = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // An object that handles only the start of a drag can still take it, but a handler of the drag
    // itself is preferred.
    if (state.DragCandidate == nullptr) {
        state.DragCandidate = ExecuteEvents::GetEventHandler<IBeginDragHandler>(hit);
    }
}

void EventSystem::Move(PointerState& state, const Touch& touch) {
    PointerEventData& data = state.Data;
    if (!state.Down) {
        return;  // a finger that went down before this event system existed
    }
    data.Delta = touch.Position - data.Position;
    data.Position = touch.Position;
    RaycastAll(data, _results);
    UpdateHover(state, _results.empty() ? nullptr : _results.front().Object);

    if (!data.Dragging && state.DragCandidate != nullptr &&
        glm::distance(data.Position, data.PressPosition) >= DragThreshold) {
        data.Dragging = true;
        // Once a drag has begun, this press can't become a click, even if the pointer returns to
        // where it started.
        data.EligibleForClick = false;
        data.PointerDrag = state.DragCandidate;
        if (data.PointerPress != nullptr && data.PointerPress != data.PointerDrag) {
            // Another object takes the drag (a scroll view around a button): the press ends.
            data.Used = false;
            ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(data.PointerPress, data);
            data.PointerPress = nullptr;
        }
        data.Used = false;
        ExecuteEvents::ExecuteHierarchy<IBeginDragHandler>(data.PointerDrag, data);
    }
    // Not an else: the move that begins the drag also sends the first drag event, right after the
    // begin.
    if (data.Dragging && data.PointerDrag != nullptr) {
        data.Used = false;
        ExecuteEvents::ExecuteHierarchy<IDragHandler>(data.PointerDrag, data);
    }
}

// Ends a press in a fixed order: pointer up, then the click, then the end of the drag, and
// hovering last. A canceled touch still gets the up and the end of the drag, so handlers can undo
// their pressed state, but no click.
void EventSystem::Release(PointerState& state, const Touch& touch, bool canceled) {
    PointerEventData& data = state.Data;
    if (!state.Down) {
        return;
    }
    data.Delta = touch.Position - data.Position;
    data.Position = touch.Position;
    RaycastAll(data, _results);
    if (data.PointerPress != nullptr) {
        data.Used = false;
        ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(data.PointerPress, data);
    }
    if (!canceled && data.EligibleForClick && state.ClickTarget != nullptr) {
        const RaycastResult* over = Select(
            [](SceneObject* object) { return ExecuteEvents::GetEventHandler<IPointerClickHandler>(object); });
        if (over != nullptr &&
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(over->Object) == state.ClickTarget) {
            data.ClickCount = 1;
            data.Used = false;
            ExecuteEvents::Execute<IPointerClickHandler>(state.ClickTarget, data);
        }
    }
    if (data.Dragging && data.PointerDrag != nullptr) {
        data.Used = false;
        ExecuteEvents::ExecuteHierarchy<IEndDragHandler>(data.PointerDrag, data);
    }
    // Cleared only after the events above, whose handlers may read these fields.
    data.Dragging = false;
    data.PointerPress = nullptr;
    data.PointerDrag = nullptr;
    data.EligibleForClick = false;
    state.Down = false;
    if (touch.FromMouse && !canceled) {
        // The mouse goes on hovering over what it was released on.
        PointerState& hover = _hover;
        hover.Data.Position = data.Position;
        // Brings the touch's list up to date before it is handed back, so the hover state starts
        // from what is under the mouse now.
        UpdateHover(state, _results.empty() ? nullptr : _results.front().Object);
        hover.Hovered = std::move(state.Hovered);
        hover.Data.PointerEnter = data.PointerEnter;
        _lastHoverPosition = data.Position;
        _hoverValid = true;
    } else {
        // A lifted finger hovers over nothing, so what it had entered gets its exit here. A
        // canceled mouse press takes this path too, and Hover enters the objects anew.
        UpdateHover(state, nullptr);
    }
}

void EventSystem::Hover() {
    const Vector2 position = _input.PointerPosition();
    // A resting mouse costs no cast; _hoverValid is cleared when a press takes the hovered objects
    // away.
    if (_hoverValid && position == _lastHoverPosition) {
        return;
    }
    PointerState& hover = _hover;
    hover.Data.Delta = position - hover.Data.Position;
    hover.Data.Position = position;
    RaycastAll(hover.Data, _results);
    UpdateHover(hover, _results.empty() ? nullptr : _results.front().Object);
    _lastHoverPosition = position;
    _hoverValid = true;
}

// Sends the zoom amount to the nearest scroll handler under the pointer, using the hover data but
// leaving the entered objects as they are.
void EventSystem::Scroll(float amount) {
    PointerEventData& data = _hover.Data;
    data.Position = _input.PointerPosition();
    data.ScrollDelta = amount;
    RaycastAll(data, _results);
    const RaycastResult* target =
        Select([](SceneObject* object) { return ExecuteEvents::GetEventHandler<IScrollHandler>(object); });
    if (target != nullptr) {
        data.Used = false;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(target->Object, data);
    }
    // Hover events share this data, so the amount must not stay in it.
    data.ScrollDelta = 0.0f;
}

// Moves the state from its old chain of entered objects to the chain of over and its ancestors.
// Going from an icon in button A to button B of the same panel exits the icon and A and enters B;
// the panel hears nothing.
void EventSystem::UpdateHover(PointerState& state, SceneObject* over) {
    // The same object isn't enough to stop here: the list must also agree on whether anything is
    // entered, or leftover exits or enters would be missed.
    if (over == state.Data.PointerEnter && (over == nullptr) == state.Hovered.empty()) {
        return;
    }
    _chain.clear();
    for (SceneObject* object = over; object != nullptr; object = ExecuteEvents::Parent(*object)) {
        _chain.push_back(object);
    }
    auto contains = [](const std::vector<SceneObject*>& list, SceneObject* object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    PointerEventData& data = state.Data;
    // Set before the events go out, so exit handlers already see the object the pointer has moved
    // to.
    data.PointerEnter = over;
    // Exits innermost first, enters outermost first, and only where the chain changed.
    for (SceneObject* object : state.Hovered) {
        if (!contains(_chain, object)) {
            data.Used = false;
            ExecuteEvents::Execute<IPointerExitHandler>(object, data);
        }
    }
    for (auto it = _chain.rbegin(); it != _chain.rend(); ++it) {
        if (!contains(state.Hovered, *it)) {
            data.Used = false;
            ExecuteEvents::Execute<IPointerEnterHandler>(*it, data);
        }
    }
    state.Hovered.assign(_chain.begin(), _chain.end());
}

}  // namespace tessera::engine
