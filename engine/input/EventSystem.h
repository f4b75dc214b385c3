#pragma once
// Turns the frame's touches into pointer events for the objects under them. Once a frame, in
// FramePhase::PointerDispatch, each touch is raycast through every registered raycaster, highest
// Priority first (the interface before the board); raycasters of equal priority are merged
// topmost first (sorting order, then depth, then distance). The first result whose object or a
// parent handles the event takes it; a result without a handler blocks the ones behind it unless
// it is marked PassThrough.
// Per finger: down on press; up on release, and click when it is released over the object that
// took the press without a drag in between; begin-drag once it moved DragThreshold pixels from
// where it went down (the pressed object, when another object takes the drag, hears up and loses
// the click), then drag on every move and end-drag on release. Drag events go to
// eventData.PointerDrag and its parents, read anew for each event, so a drag handler may set it to
// another object (an enclosing scroll view) and that object may give it back. Enter and exit
// follow the object under each finger and under the mouse while it hovers; the wheel goes to the
// scroll handlers under the pointer.
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/runtime/Event.h"

namespace tessera::engine {

class Input;
class MainLoop;
struct Touch;

class EventSystem {
public:
    // Unattached: the owner calls Process() once per frame after the input's update.
    explicit EventSystem(Input& input);
    EventSystem(MainLoop& loop, Input& input);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();
    static bool HasCurrent();

    // Raycasters are not owned; remove one before it goes away. Equal priorities keep the order
    // they were added in.
    void AddRaycaster(IRaycaster& raycaster);
    void RemoveRaycaster(IRaycaster& raycaster);
    // Raycasters that come and go on their own (the canvases' raycasters list themselves when
    // active): the source adds the current ones each time the event system raycasts, after the
    // added ones. Keeps this system free of the modules that own them.
    using RaycasterSource = std::function<void(std::vector<IRaycaster*>&)>;
    Subscription AddRaycasterSource(RaycasterSource source);
    void RemoveRaycasterSource(Subscription subscription);

    // In pixels from where the pointer went down.
    float DragThreshold = 10.0f;
    // The pointer id of the hovering mouse (fingers use their finger ids, 0 and up).
    static constexpr int HoverPointerId = -1;

    // Delivers the events of the current touches, hover and wheel.
    void Process();

    // Everything under the point, in the order events try it.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // The pointer's data while its finger is down (or the hovering mouse), else null.
    const PointerEventData* FindPointer(int pointerId) const;
    // Whether anything (a widget or a collider) was under that pointer at its last event.
    bool IsPointerOverObject(int pointerId) const;

private:
    struct PointerState {
        PointerEventData Data;
        SceneObject* ClickTarget = nullptr;
        SceneObject* DragCandidate = nullptr;
        std::vector<SceneObject*> Hovered;  // the object under the pointer and its parents
        bool Down = false;
    };
    struct Listed {
        IRaycaster* Raycaster;
        int Order;
    };

    void CollectRaycasters();
    PointerState& StateFor(int fingerId);
    void ForgetState(int pointerId);
    void Press(PointerState& state, const Touch& touch);
    void Move(PointerState& state, const Touch& touch);
    void Release(PointerState& state, const Touch& touch, bool canceled);
    void Hover();
    void Scroll(float amount);
    void UpdateHover(PointerState& state, SceneObject* over);
    // The first result that handles the event as `handles` says, walking past pass-through ones.
    template <class Handles>
    const RaycastResult* Select(Handles handles) const;

    Input& _input;
    MainLoop* _loop = nullptr;
    Subscription _phase = 0;
    std::vector<Listed> _raycasters;
    std::vector<std::pair<Subscription, RaycasterSource>> _sources;
    std::vector<Listed> _asked;  // this raycast's raycasters, in the order they are asked
    std::vector<IRaycaster*> _fromSources;
    int _nextOrder = 0;
    Subscription _nextSource = 1;
    std::vector<PointerState> _pointers;  // one per finger down
    PointerState _hover;                  // the mouse while it hovers
    std::vector<RaycastResult> _results;
    std::vector<RaycastResult> _groupResults;
    std::vector<std::size_t> _groupEnds;
    std::vector<std::size_t> _groupHeads;
    std::vector<SceneObject*> _chain;
    Vector2 _lastHoverPosition{-1.0f};
    bool _hoverValid = false;
    EventSystem* _previous = nullptr;
};

}  // namespace tessera::engine
