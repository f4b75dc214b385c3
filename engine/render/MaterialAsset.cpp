/*
 * Maps a material's resource fields to members and builds one engine material from them on the
 * first Get.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/scene/FieldList.h"

namespace tessera::engine {

void MaterialAsset::DeclareFields(FieldList<MaterialAsset>& fields) {
    // The names here are the keys in the resource; "Color" fills Tint.
    fields.Add("Shader", &MaterialAsset::Shader)
        .Add("MainTex", &MaterialAsset::MainTex)
        .Add("Color", &MaterialAsset::Tint)
        .Add("Blended", &MaterialAsset::Blended)
        .Add("RenderQueue", &MaterialAsset::RenderQueue);
}

// Later calls return the same object, so changing the asset's fields after the first call has no
// effect on it.
engine::Material& MaterialAsset::Get() {
    if (!_material) {
        _material = std::make_unique<engine::Material>(Shader.Get());
        _material->SetColor(Tint);
        // Both checks matter: the field may be absent, or present with an empty handle.
        if (MainTex && *MainTex) {
            _material->SetMainTexture(MainTex->Get());
        }
        _material->Blended = Blended;
        _material->RenderQueue = RenderQueue;
    }
    return *_material;
}

}  // namespace tessera::engine
