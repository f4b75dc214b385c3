#pragma once
// Put on a picture element of a template: on its first frame the picture is scaled uniformly to
// cover the whole frame, the overflow cut off equally on both sides, through the material's
// "_Tilling" and "_Offset" (texture scale and offset).
#include "engine/runtime/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::core {

class ImageRatioKeeper : public engine::Component {
public:
    struct Crop {
        engine::Vector2 Tiling;
        engine::Vector2 Offset;
    };
    // The crop of a picture of aspect `sprite` (width / height) in a frame of aspect `frame`.
    static Crop CropFor(float frame, float sprite);

    static void DeclareFields(engine::FieldList<ImageRatioKeeper>&) {}

protected:
    void FirstFrame() override;
};

}  // namespace tessera::core
