#pragma once
// A picture (a sprite, or just its colour when it has none) stretched over its rectangle. Its
// material reads "_Tilling" and "_Offset" as the texture's scale and offset (a picture cropped
// to fill a frame), "_blurSizeXY" as a blur radius in texture coordinates and "_Rounding" as the
// rectangle's size, corner radius and edge softness in canvas units.
#include <memory>
#include <optional>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace tessera::engine {

class Image : public Graphic {
public:
    Sprite* GetSprite() const { return _sprite; }
    // Not owned; null shows the colour alone.
    void SetSprite(Sprite* sprite);

    // The material properties the interface shader reads.
    void SetTilingAndOffset(Vector2 tiling, Vector2 offset);
    void SetBlur(float radius);
    // Rounded corners of this radius in canvas units (0: square; clamped to half the shorter
    // side, so a square image with a large radius is a disc), and an edge that fades out over
    // this many units (0: a crisp, anti-aliased edge; large: a soft shadow).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    float EdgeSoftness() const { return _edgeSoftness; }
    void SetEdgeSoftness(float softness) { _edgeSoftness = softness; }

    static void DeclareFields(FieldList<Image>& fields);

protected:
    void Created() override;
    void PrepareMaterial(Material& material) override;

private:
    Sprite* _sprite = nullptr;
    // A template's picture: the whole texture as the image's own sprite.
    std::optional<ResourceHandle<Texture>> _texture;
    // A template's sprite resource (a picture under resources), shared through the cache.
    std::optional<ResourceHandle<Sprite>> _spriteAsset;
    std::unique_ptr<Sprite> _ownSprite;
    float _cornerRadius = 0.0f;
    float _edgeSoftness = 0.0f;
    // Whether the material holds a rounding, so that going back to square clears it.
    bool _rounded = false;
};

}  // namespace tessera::engine
