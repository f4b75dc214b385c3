#pragma once
// Clips everything drawn under its object (meshes included) to its rectangle, and lets events
// reach only what shows inside it. A scroll view's viewport carries one.
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class Camera;

class RectMask : public Component {
public:
    // The rectangle as the camera shows it, in whole target pixels (origin bottom-left); without
    // a camera, world units are taken as pixels.
    RectInt ScreenRect(const Camera* camera) const;

    static void DeclareFields(FieldList<RectMask>&) {}
};

}  // namespace tessera::engine
