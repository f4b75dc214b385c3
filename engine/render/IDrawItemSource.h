#pragma once
// Something that hands the render system its own draw items each frame (the UI canvas).
#include <vector>

#include "engine/render/DrawItem.h"

namespace tessera::engine {

class IDrawItemSource {
public:
    virtual ~IDrawItemSource() = default;
    // Appends this frame's items; called once a frame in the render pass, after layout.
    virtual void CollectDrawItems(std::vector<DrawItem>& items) = 0;
};

}  // namespace tessera::engine
