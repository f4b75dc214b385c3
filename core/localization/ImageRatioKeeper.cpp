/*
 * Crops a picture to its frame by writing a texture scale and offset to the image's material. The
 * first frame reads both rectangles, turns them into aspect ratios, and lets a pure static
 * function work out the crop.
 */
#include "core/localization/ImageRatioKeeper.h"

#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tessera::core {

namespace {
int OffsetId() {
    static const int id = engine::Shader::PropertyToId("_Offset");
    return id;
}
int TillingId() {
    static const int id = engine::Shader::PropertyToId("_Tilling");
    return id;
}
}  // namespace

ImageRatioKeeper::Crop ImageRatioKeeper::CropFor(float frame, float sprite) {
    if (sprite < frame) {
        // Frame 1.5 and sprite 0.75 give share 0.5: the full width shows, with the middle half of
        // the height starting at 0.25.
        const float share = sprite / frame;
        return {{1.0f, share}, {0.0f, (1.0f - share) * 0.5f}};
    }
    // Equal aspects also land here, with share 1 and no offset.
    const float share = frame / sprite;
    return {{share, 1.0f}, {(1.0f - share) * 0.5f, 0.0f}};
}

void ImageRatioKeeper::FirstFrame() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr || image->GetSprite() == nullptr) {
        return;  // nothing to crop yet
    }
    const engine::Rect& frame = image->Rect().GetRect();
    const engine::Rect& picture = image->GetSprite()->GetRect();
    // A zero height would divide by zero in the aspect ratios below, and a zero width would give a
    // tiling of 0.
    if (frame.Width <= 0.0f || frame.Height <= 0.0f || picture.Width <= 0.0f || picture.Height <= 0.0f) {
        engine::Log::Warning("ImageRatioKeeper on " + Object().Name + ": a frame or picture without an area");
        return;
    }
    // Every graphic already draws with its own copy of its material, so this touches no other one.
    engine::Material& material = image->GetMaterial();
    const Crop crop = CropFor(frame.Width / frame.Height, picture.Width / picture.Height);
    material.SetVector(TillingId(), {crop.Tiling.x, crop.Tiling.y, 0.0f, 0.0f});
    material.SetVector(OffsetId(), {crop.Offset.x, crop.Offset.y, 0.0f, 0.0f});
}

}  // namespace tessera::core
