#pragma once
// Fitting a picture into a frame of another aspect ratio: the picture covers the frame and is
// cropped around its centre (level tiles, the board background).
#include "content/OffsetAndTilling.h"
#include "engine/runtime/Vector.h"

namespace tessera::content {

class ImageScalingUtils {
public:
    static OffsetAndTilling GetNormalImage(engine::Vector2 imageSize, engine::Vector2 objectSize);
};

}  // namespace tessera::content
