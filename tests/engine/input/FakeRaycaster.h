#pragma once
// A stand-in for a canvas: rectangles in screen pixels, each an object; the later added is drawn
// on top and reported first.
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/render/Rect.h"

namespace tessera::engine::test {

class FakeRaycaster : public IRaycaster {
public:
    explicit FakeRaycaster(int priority, int sortingOrder = 0)
        : _priority(priority), _sortingOrder(sortingOrder) {}

    struct Element {
        Rect Area;
        SceneObject* Object;
        bool PassThrough;
    };

    void Add(Rect area, SceneObject& object, bool passThrough = false) {
        Elements.push_back({area, &object, passThrough});
    }

    int Priority() const override { return _priority; }
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        for (auto it = Elements.rbegin(); it != Elements.rend(); ++it) {
            if (it->Area.Contains(data.Position)) {
                RaycastResult result;
                result.Object = it->Object;
                result.SortingOrder = _sortingOrder;
                result.Depth = static_cast<int>(Elements.rend() - it);  // drawn later: deeper
                result.PassThrough = it->PassThrough;
                results.push_back(result);
            }
        }
    }

    std::vector<Element> Elements;

private:
    int _priority;
    int _sortingOrder;
};

}  // namespace tessera::engine::test
