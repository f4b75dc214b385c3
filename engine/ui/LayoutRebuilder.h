#pragma once
// The batched layout pass. A change that affects a layout (a child added, removed, shown or
// hidden, a preferred size or a group's setting changed, a group's own rectangle resized) only
// queues the layout controllers concerned (objects with a layout group or a content size
// fitter); Settle(), run once a frame in the layout phase, works them out parents first, and
// whatever that pass resizes is settled in the same call.
#include <vector>

namespace tessera::engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Queues the controllers on this object, if any.
    static void MarkForRebuild(RectTransform& rect);
    // Queues the layout controllers of the parent chain that lay this object out (the parent
    // and upwards for as long as each ancestor is itself laid out by a group), because this
    // object's size or presence changed.
    static void MarkParentLayout(RectTransform& rect);
    // Queues this object's controllers and its parent chain's.
    static void MarkLayoutForRebuild(RectTransform& rect);

    // Works out everything queued. Returns the number of controllers run.
    static int Settle();
    // Settles the layout under `root` at once (a screen that reads laid-out sizes while it is
    // being set up), along with anything else queued.
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    static bool HasPending();
    // Drops a rectangle that is going away from the queue.
    static void Forget(RectTransform& rect);

    static bool HasController(const RectTransform& rect);
};

}  // namespace tessera::engine
