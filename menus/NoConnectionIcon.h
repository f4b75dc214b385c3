#pragma once
// The connection notice's icon: a signal symbol struck through, drawn once into a small texture
// when its object is made and shown by the image on the same object.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::menus {

class NoConnectionIcon : public engine::Component {
public:
    static constexpr int Size = 128;

    static void DeclareFields(engine::FieldList<NoConnectionIcon>&) {}

    engine::Sprite* GetSprite() const { return _sprite.get(); }
    // RGBA8, bottom row first: the arcs white, the stroke red, the rest clear.
    static std::vector<std::uint8_t> DrawPixels();

protected:
    void Created() override;

private:
    std::unique_ptr<engine::Texture> _texture;
    std::unique_ptr<engine::Sprite> _sprite;
};

}  // namespace tessera::menus
