/*
 * Feeds a sprite's texture, its region of that texture and the rounding values into the graphic's
 * material. Created picks the starting sprite from the template's fields; after that
 * PrepareMaterial, which the base class calls while adding a draw item, brings the material up to
 * date. Tiling, offset and blur go straight into the material and are not kept here, so
 * SetMaterial discards them.
 */
#include "engine/ui/Image.h"

#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

namespace {

const int MainTexId = Shader::PropertyToId("_MainTex");
const int TillingId = Shader::PropertyToId("_Tilling");
const int OffsetId = Shader::PropertyToId("_Offset");
const int BlurId = Shader::PropertyToId("_blurSizeXY");
const int RoundingId = Shader::PropertyToId("_Rounding");

}  // namespace

void Image::DeclareFields(FieldList<Image>& fields) {
    fields.Include<Graphic>()
        .Add("Texture", &Image::_texture)
        .Add("Sprite", &Image::_spriteAsset)
        .Add("CornerRadius", &Image::_cornerRadius)
        .Add("EdgeSoftness", &Image::_edgeSoftness);
}

void Image::Created() {
    Graphic::Created();
    // A sprite set before creation wins over both template fields, and the sprite resource wins
    // over the plain texture.
    if (_spriteAsset && *_spriteAsset && _sprite == nullptr) {
        _sprite = _spriteAsset->Get();
    }
    if (_texture && *_texture && _sprite == nullptr) {
        _ownSprite = std::make_unique<Sprite>(_texture->Get());
        _sprite = _ownSprite.get();
    }
}

void Image::SetSprite(Sprite* sprite) {
    _sprite = sprite;
}

void Image::SetTilingAndOffset(Vector2 tiling, Vector2 offset) {
    GetMaterial().SetVector(TillingId, {tiling.x, tiling.y, 0.0f, 0.0f});
    GetMaterial().SetVector(OffsetId, {offset.x, offset.y, 0.0f, 0.0f});
}

void Image::SetBlur(float radius) {
    GetMaterial().SetFloat(BlurId, radius);
}

void Image::PrepareMaterial(Material& material) {
    // The sprite's part of its texture, through the slot's own scale and offset.
    Texture* texture = _sprite != nullptr ? _sprite->GetTexture() : nullptr;
    const MaterialTextureSlot* slot = material.FindTextureSlot(MainTexId);
    // A missing slot counts as a null texture, so the texture is set only when it differs from
    // what the material holds.
    if ((slot != nullptr ? slot->Value : nullptr) != texture) {
        material.SetTexture(MainTexId, texture);
    }
    if (_sprite != nullptr) {
        const engine::Rect uv = _sprite->UvRect();
        material.SetTextureScale(MainTexId, uv.Size());
        material.SetTextureOffset(MainTexId, uv.Position());
    }
    // _rounded lets one more write through after both values return to zero: a radius going from 8
    // to 0 is written once as 0, then skipped. While rounding is on, each pass writes again to
    // follow the rectangle's size.
    if (_cornerRadius > 0.0f || _edgeSoftness > 0.0f || _rounded) {
        const Vector2 size = Rect().Size();
        material.SetVector(RoundingId, {size.x, size.y, _cornerRadius, _edgeSoftness});
        _rounded = _cornerRadius > 0.0f || _edgeSoftness > 0.0f;
    }
}

}  // namespace tessera::engine
