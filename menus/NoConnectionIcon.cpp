/*
 * Paints the struck-through signal symbol pixel by pixel and hands it to the image beside this
 * component. DrawPixels computes the bytes without touching any object; Created wraps them in a
 * texture and a sprite that the component keeps.
 */
#include "menus/NoConnectionIcon.h"

#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace tessera::menus {

// The buffer starts as zeros, so a pixel that neither shape covers stays fully transparent.
std::vector<std::uint8_t> NoConnectionIcon::DrawPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Size) * Size * 4, 0);
    const float cx = Size * 0.5f;
    const float cy = Size * 0.18f;  // the arcs' centre, near the bottom
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Distances are measured from pixel centres, hence the half: column 64 has dx 0.5.
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Within 45 degrees of straight up: three arcs and the dot under them.
            const bool upward = dy > 0.0f && std::abs(dx) < dy;
            // The dot is a full disc of radius 9, not limited to the upward wedge. Each arc is 14
            // wide, so the first covers distances from 27 to 41.
            bool white = r < 9.0f;
            for (float radius : {34.0f, 62.0f, 90.0f}) {
                white = white || (upward && std::abs(r - radius) < 7.0f);
            }
            // The stroke from top-left to bottom-right.
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // Row 0 is the bottom, so x + y near 128 runs from top left to bottom right. The
            // limits on x keep the stroke 12 pixels off both sides.
            const bool red = std::abs(fx + fy - Size) < 8.0f && fx > 12.0f && fx < Size - 12.0f;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Size + x) * 4];
            // Red is tested first so that the stroke covers the arcs.
            if (red) {
                p[0] = 230, p[1] = 50, p[2] = 40, p[3] = 255;
            } else if (white) {
                p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
            }
        }
    }
    return pixels;
}

void NoConnectionIcon::Created() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) {
        engine::Log::Error("NoConnectionIcon on " + Object().Name + ": the object has no image");
        return;
    }
    _texture = std::make_unique<engine::Texture>(Size, Size, DrawPixels());
    _texture->Name = "NoConnectionIcon";
    // Sprite and image receive plain pointers, so this component must keep both objects alive
    // while the image shows them. The sprite is declared after the texture and so is destroyed
    // before it.
    _sprite = std::make_unique<engine::Sprite>(_texture.get());
    image->SetSprite(_sprite.get());
}

}  // namespace tessera::menus
