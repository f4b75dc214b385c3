/*
 * Computes the centred part of a picture that fills a frame without distortion, as a scale and an
 * offset. Both heights must be non-zero.
 */
#include "content/ImageScalingUtils.h"

namespace tessera::content {

OffsetAndTilling ImageScalingUtils::GetNormalImage(engine::Vector2 imageSize, engine::Vector2 objectSize) {
    const float imageAspect = imageSize.x / imageSize.y;
    const float objectAspect = objectSize.x / objectSize.y;
    OffsetAndTilling result;
    if (imageAspect < objectAspect) {
        const float r = imageAspect / objectAspect;
        result.Tilling = {1.0f, r};
        result.Offset = {0.0f, (1.0f - r) * 0.5f};
    } else {
        // A 200 x 100 picture in a square frame gives r = 0.5: the middle half of its width,
        // starting at 0.25.
        const float r = objectAspect / imageAspect;
        result.Tilling = {r, 1.0f};
        result.Offset = {(1.0f - r) * 0.5f, 0.0f};
    }
    return result;
}

}  // namespace tessera::content
