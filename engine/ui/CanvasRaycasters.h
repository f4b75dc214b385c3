#pragma once
// Lets an event system ask every active canvas raycaster, as canvases come and go:
//   engine::AddCanvasRaycasters(eventSystem);
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

namespace tessera::engine {

inline Subscription AddCanvasRaycasters(EventSystem& events) {
    return events.AddRaycasterSource([](std::vector<IRaycaster*>& out) {
        for (GraphicRaycaster* raycaster : GraphicRaycaster::Active()) {
            out.push_back(raycaster);
        }
    });
}

}  // namespace tessera::engine
