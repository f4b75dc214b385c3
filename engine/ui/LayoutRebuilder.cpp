/*
 * Collects the rectangles whose layout is stale and lays them out in rounds, parents before
 * children. The Mark functions append to one shared pending list, and a flag on the rectangle
 * keeps it from being queued twice. Settle moves that list into a working list sorted by depth and
 * runs the controllers of its entries; rectangles marked meanwhile form the next round.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

namespace {

// More rounds than this means two controllers keep resizing each other.
constexpr int MaximumRounds = 32;

// Pending gathers marks for the coming round; Working holds the round being run, and while it is
// not empty a nested Settle returns at once.
struct Queue {
    std::vector<RectTransform*> Pending;
    std::vector<std::pair<int, RectTransform*>> Working;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

template <class T>
T* EnabledOn(const SceneObject& object) {
    T* found = object.GetComponent<T>();
    return found != nullptr && found->Enabled() ? found : nullptr;
}

RectTransform* ParentRect(const RectTransform& rect) {
    const Transform* parent = rect.GetTransform().Parent();
    return parent != nullptr ? RectTransform::Of(parent->Object()) : nullptr;
}

int DepthOf(const RectTransform& rect) {
    int depth = 0;
    for (const Transform* t = rect.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

void Rebuild(RectTransform& rect) {
    const SceneObject& object = rect.Object();
    // The fitter goes first, so that any size it sets is in place when the group reads the
    // rectangle.
    if (ContentSizeFitter* fitter = EnabledOn<ContentSizeFitter>(object)) {
        fitter->SetLayout();
    }
    if (LayoutGroup* group = EnabledOn<LayoutGroup>(object)) {
        group->SetLayout();
    }
}

}  // namespace

bool LayoutRebuilder::HasController(const RectTransform& rect) {
    const SceneObject& object = rect.Object();
    return EnabledOn<LayoutGroup>(object) != nullptr || EnabledOn<ContentSizeFitter>(object) != nullptr;
}

void LayoutRebuilder::MarkForRebuild(RectTransform& rect) {
    if (rect._layoutQueued || !HasController(rect)) {
        return;
    }
    rect._layoutQueued = true;
    TheQueue().Pending.push_back(&rect);
}

void LayoutRebuilder::MarkParentLayout(RectTransform& rect) {
    // The walk ends at the first ancestor without an enabled group; an ancestor that is already
    // queued does not end it.
    for (RectTransform* parent = ParentRect(rect);
         parent != nullptr && EnabledOn<LayoutGroup>(parent->Object()) != nullptr;
         parent = ParentRect(*parent)) {
        MarkForRebuild(*parent);
    }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    MarkForRebuild(rect);
    MarkParentLayout(rect);
}

bool LayoutRebuilder::HasPending() {
    return !TheQueue().Pending.empty();
}

void LayoutRebuilder::Forget(RectTransform& rect) {
    if (!rect._layoutQueued) {
        return;
    }
    Queue& queue = TheQueue();
    std::erase(queue.Pending, &rect);
    // Entries are blanked, not erased, because Settle may be walking this list by index.
    for (auto& entry : queue.Working) {
        if (entry.second == &rect) {
            entry.second = nullptr;
        }
    }
    rect._layoutQueued = false;
}

int LayoutRebuilder::Settle() {
    Queue& queue = TheQueue();
    if (!queue.Working.empty()) {
        return 0;  // a controller asked for a settle from inside the pass
    }
    int runs = 0;
    for (int round = 0; !queue.Pending.empty(); ++round) {
        // Rounds 0 to 31 run; whatever is still pending then keeps its flag and its place for the
        // next call.
        if (round == MaximumRounds) {
            Log::Warning("LayoutRebuilder::Settle(): layouts still changing after " + std::to_string(round) +
                         " rounds; " + std::to_string(queue.Pending.size()) + " left for the next frame");
            break;
        }
        for (RectTransform* rect : queue.Pending) {
            queue.Working.emplace_back(DepthOf(*rect), rect);
        }
        // Emptied before the controllers run, so that marks made during this round collect for the
        // next one.
        queue.Pending.clear();
        // Parents first: what a parent sets is what its children lay out in.
        std::stable_sort(queue.Working.begin(), queue.Working.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < queue.Working.size(); ++i) {
            RectTransform* rect = queue.Working[i].second;
            if (rect == nullptr) {
                continue;
            }
            // Cleared before the rebuild, so a change made during or after it queues the rectangle
            // again. Until its turn the flag stays set, so a child still waiting is not queued
            // twice when its parent resizes it.
            rect->_layoutQueued = false;
            queue.Working[i].second = nullptr;
            if (!rect->Object().ActiveInHierarchy()) {
                continue;  // queued again when it is shown
            }
            Rebuild(*rect);
            ++runs;
        }
        queue.Working.clear();
    }
    return runs;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Called from inside a running pass, this only queues: the marks wait for that pass's next
    // round.
    MarkLayoutForRebuild(root);
    Settle();
}

}  // namespace tessera::engine
