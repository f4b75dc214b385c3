#pragma once
// A material authored as a resource ("Materials/Board" is resources/Materials/Board.json):
//   { "Shader": "Shaders/Unlit", "Color": [1, 1, 1, 1], "MainTex": "Textures/Paper", "Blended": false }
// Read as a configuration record; the material itself is built on first use and keeps the shader
// and texture it points at alive through its handles.
#include <memory>
#include <optional>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

class MaterialAsset {
public:
    ResourceHandle<engine::Shader> Shader;
    std::optional<ResourceHandle<Texture>> MainTex;
    Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool Blended = false;
    int RenderQueue = 0;

    static void DeclareFields(FieldList<MaterialAsset>& fields);

    // The shared material every renderer of this asset draws with until it takes its own copy.
    engine::Material& Get();

private:
    std::unique_ptr<engine::Material> _material;
};

}  // namespace tessera::engine
