/*
 * Derives a sprite's bounds, texture coordinates and quad from a pixel rectangle that the
 * constructor settles once. The mesh is built lazily from WorldSize() and UvRect(), and keeps the
 * coordinates of that first call.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"

namespace tessera::engine {

Sprite::Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
    // The negated comparison refuses NaN as well as zero and negative values.
    if (!(pixelsPerUnit > 0.0f)) {
        throw ArgumentOutOfRangeError("pixelsPerUnit", std::to_string(pixelsPerUnit),
                                      "A sprite needs a positive number of pixels per unit.");
    }
    if ((_rect.Width <= 0.0f || _rect.Height <= 0.0f) && texture != nullptr) {
        _rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
}

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    std::unique_ptr<Texture> texture = Texture::LoadResource(path);
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(texture.get());
    // Moving the unique_ptr leaves the texture at its address, so the raw pointer the constructor
    // stored stays valid.
    sprite->_ownTexture = std::move(texture);
    return sprite;
}

Bounds Sprite::GetBounds() const {
    const Vector2 size = WorldSize();
    // A 200x100 rectangle at 100 pixels per unit with pivot (0.5, 0.5) spans (-1, -0.5) to (1,
    // 0.5).
    const Vector2 min = -_pivot * size;
    return Bounds::FromMinMax(Vector3(min, 0.0f), Vector3(min + size, 0.0f));
}

Rect Sprite::UvRect() const {
    if (_texture == nullptr || _texture->Width() <= 0 || _texture->Height() <= 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const auto w = static_cast<float>(_texture->Width());
    const auto h = static_cast<float>(_texture->Height());
    return {_rect.X / w, _rect.Y / h, _rect.Width / w, _rect.Height / h};
}

const Mesh& Sprite::GetMesh() const {
    if (!_mesh) {
        _mesh = Mesh::Quad(WorldSize(), _pivot, UvRect());
        _mesh->Name = "Sprite";
    }
    return *_mesh;
}

}  // namespace tessera::engine
