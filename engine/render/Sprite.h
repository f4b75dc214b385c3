#pragma once
// A rectangle of a texture shown at a world size: rectangle in texture pixels (origin
// bottom-left, like the texels), pivot in 0..1 of the rectangle, and a number of texture pixels
// per world unit. The texture is not owned: whoever made the sprite keeps both and destroys both,
// except for a sprite loaded as a resource (a template's or configuration asset's picture), which
// owns the texture it was loaded with.
#include <memory>
#include <string_view>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"

namespace tessera::engine {

class Texture;

class Sprite {
public:
    // An empty rectangle means the whole texture; pixelsPerUnit must be positive.
    Sprite(Texture* texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The resource cache's way of loading a sprite: the whole of a PNG under resources (e.g.
    // "Textures/Icons/Back"), owning its texture; nothing when the file does not exist.
    static std::unique_ptr<Sprite> LoadResource(std::string_view path);

    Texture* GetTexture() const { return _texture; }
    const Rect& GetRect() const { return _rect; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }

    // The rectangle's size in world units.
    Vector2 WorldSize() const { return _rect.Size() / _pixelsPerUnit; }
    // The world-space box around the pivot (z = 0 plane).
    Bounds GetBounds() const;
    // The rectangle in texture coordinates (0..1).
    Rect UvRect() const;
    // A quad of the world size around the pivot with the rectangle's texture coordinates; built once.
    const Mesh& GetMesh() const;

private:
    Texture* _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    mutable std::unique_ptr<Mesh> _mesh;
    std::unique_ptr<Texture> _ownTexture;
};

}  // namespace tessera::engine
