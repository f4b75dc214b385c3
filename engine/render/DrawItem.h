#pragma once
// One thing to draw this frame, as a scene-side renderer component hands it over: what (mesh and
// material), where (object-to-world matrix), for which cameras (layer) and in what order among
// blended items (sorting order first, then depth). UI items inside a scroll view carry a clip
// rectangle in target pixels.
#include "engine/render/Rect.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {

class Mesh;
class Material;

struct DrawItem {
    engine::Mesh* Mesh = nullptr;
    const engine::Material* Material = nullptr;
    Matrix4x4 World{1.0f};
    // 0..31; a camera draws the item when its culling mask has this bit.
    int Layer = 0;
    // Blended items of a lower sorting order draw first, whatever their depth.
    int SortingOrder = 0;
    bool Clipped = false;
    RectInt Clip{};  // target pixels, origin bottom-left; used when Clipped
};

}  // namespace tessera::engine
