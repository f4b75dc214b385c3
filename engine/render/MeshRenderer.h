#pragma once
// Draws a mesh with a material where its object is, for the cameras whose layers include the
// object's layer. The material is shared (from a material asset) until someone asks for
// Material(): then the renderer takes its own copy, so changes touch this object only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/MaterialAsset.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

class MeshRenderer : public Component {
public:
    // A scene that ends destroys its components without deactivating them: leave the list.
    ~MeshRenderer() override;

    static void DeclareFields(FieldList<MeshRenderer>& fields);

    engine::Mesh* GetMesh() const { return _meshOverride != nullptr ? _meshOverride : _mesh.Get(); }
    void SetMesh(ResourceHandle<engine::Mesh> mesh);
    // A mesh someone else keeps alive (the piece catalogue's meshes).
    void SetMesh(engine::Mesh* mesh) { _meshOverride = mesh; }

    // What it draws with now: its own copy if it has one, else the shared material.
    const engine::Material* SharedMaterial() const;
    void SetSharedMaterial(engine::Material* material);
    // The renderer's own copy, made from the shared material on first use.
    engine::Material& Material();

    int SortingOrder = 0;

    // A draw-item source that draws this renderer itself this frame (a UI canvas drawing a mesh
    // inside the interface, clipped) claims it, and the render system leaves it out.
    void ClaimForFrame(std::uint64_t frame) { _claimedFrame = frame; }
    bool ClaimedFor(std::uint64_t frame) const { return _claimedFrame == frame; }

    // Every active renderer, for the render pass.
    static const std::vector<MeshRenderer*>& Active();
    // Changes whenever a renderer becomes active or inactive.
    static std::uint64_t ActiveVersion();

protected:
    void Activated() override;
    void Deactivated() override;

private:
    ResourceHandle<engine::Mesh> _mesh;
    engine::Mesh* _meshOverride = nullptr;
    ResourceHandle<MaterialAsset> _materialAsset;
    engine::Material* _sharedMaterial = nullptr;
    std::unique_ptr<engine::Material> _ownMaterial;
    std::uint64_t _claimedFrame = 0;
};

}  // namespace tessera::engine
