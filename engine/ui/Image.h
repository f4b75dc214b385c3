#pragma once
// A picture (a sprite, or just its colour when it has none) stretched over its rectangle. Its
// material reads "_Tilling" and "_Offset" as the texture's scale and offset (a picture cropped
// to fill a frame) and "_blurSizeXY" as a blur radius in texture coordinates.
#include "engine/ui/Graphic.h"

namespace tessera::engine {

class Sprite;

class Image : public Graphic {
public:
    Sprite* GetSprite() const { return _sprite; }
    // Not owned; null shows the colour alone.
    void SetSprite(Sprite* sprite);

    // The material properties the interface shader reads.
    void SetTilingAndOffset(Vector2 tiling, Vector2 offset);
    void SetBlur(float radius);

    static void DeclareFields(FieldList<Image>& fields) { fields.Include<Graphic>(); }

protected:
    void PrepareMaterial(Material& material) override;

private:
    Sprite* _sprite = nullptr;
};

}  // namespace tessera::engine
