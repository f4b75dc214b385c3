/*
 * Keeps a texture and the sprite over it together through moves and destruction; the destructor
 * and move assignment both release through Destroy.
 */
#include "content/LevelSprite.h"

namespace tessera::content {

LevelSprite::LevelSprite(std::unique_ptr<engine::Texture> texture, std::unique_ptr<engine::Sprite> sprite)
    : _texture(std::move(texture)), _sprite(std::move(sprite)) {}

LevelSprite::~LevelSprite() {
    Destroy();
}

LevelSprite& LevelSprite::operator=(LevelSprite&& other) noexcept {
    // Without this check a self-move would destroy the pair it should keep.
    if (this != &other) {
        Destroy();
        _texture = std::move(other._texture);
        _sprite = std::move(other._sprite);
    }
    return *this;
}

void LevelSprite::Destroy() {
    // The sprite goes before the texture it draws from; cleared pointers make a second call
    // harmless.
    _sprite.reset();
    if (_texture) {
        _texture->Destroy();
        _texture.reset();
    }
}

}  // namespace tessera::content
