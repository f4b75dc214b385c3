#pragma once
// A level picture ready to draw: the sprite and the texture under it, owned together. Whoever
// holds it (the sprite cache) destroys both with Destroy() or by letting it go.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace tessera::content {

class LevelSprite {
public:
    LevelSprite() = default;
    LevelSprite(std::unique_ptr<engine::Texture> texture, std::unique_ptr<engine::Sprite> sprite);
    ~LevelSprite();
    LevelSprite(LevelSprite&&) noexcept = default;
    LevelSprite& operator=(LevelSprite&& other) noexcept;
    LevelSprite(const LevelSprite&) = delete;
    LevelSprite& operator=(const LevelSprite&) = delete;

    engine::Sprite* Sprite() const { return _sprite.get(); }
    engine::Texture* Texture() const { return _texture.get(); }
    explicit operator bool() const { return _sprite != nullptr; }

    // Frees the texture's memory at once, then the sprite and the texture objects.
    void Destroy();

private:
    std::unique_ptr<engine::Texture> _texture;
    std::unique_ptr<engine::Sprite> _sprite;
};

}  // namespace tessera::content
