/*
 * Ties a mesh and a material to a scene object and keeps the list of active renderers. The
 * material is resolved on each call from three sources, and Material() makes a private copy the
 * first time it is asked for. Activation and deactivation edit the list and raise its version, so
 * a reader can tell that the list changed by comparing numbers.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine {

namespace {
// The list holds plain pointers and owns none of them, so a renderer has to leave it before it
// dies.
std::vector<MeshRenderer*>& ActiveRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
std::uint64_t g_activeVersion = 0;
}  // namespace

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& fields) {
    fields.Add("Mesh", &MeshRenderer::_mesh)
        .Add("Material", &MeshRenderer::_materialAsset)
        .Add("SortingOrder", &MeshRenderer::SortingOrder);
}

void MeshRenderer::SetMesh(ResourceHandle<engine::Mesh> mesh) {
    _mesh = std::move(mesh);
    _meshOverride = nullptr;
}

// The renderer's own copy comes first, then a material set from code, then the asset's.
const engine::Material* MeshRenderer::SharedMaterial() const {
    if (_ownMaterial) {
        return _ownMaterial.get();
    }
    if (_sharedMaterial != nullptr) {
        return _sharedMaterial;
    }
    return _materialAsset ? &_materialAsset->Get() : nullptr;
}

void MeshRenderer::SetSharedMaterial(engine::Material* material) {
    _sharedMaterial = material;
    // Without this the private copy would go on hiding the new material. References from
    // Material() end here.
    _ownMaterial.reset();
}

engine::Material& MeshRenderer::Material() {
    if (!_ownMaterial) {
        const engine::Material* shared = SharedMaterial();
        if (shared == nullptr) {
            throw MissingObjectError("MeshRenderer::Material(): " + Object().Name +
                                     " has no material to copy");
        }
        // Changes made to the shared material after this point don't reach the copy.
        _ownMaterial = std::make_unique<engine::Material>(*shared);
    }
    return *_ownMaterial;
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return ActiveRenderers();
}

std::uint64_t MeshRenderer::ActiveVersion() {
    return g_activeVersion;
}

void MeshRenderer::Activated() {
    ActiveRenderers().push_back(this);
    ++g_activeVersion;
}

// Covers a renderer destroyed while still active; erasing one that has already left does nothing.
MeshRenderer::~MeshRenderer() {
    std::erase(ActiveRenderers(), this);
    ++g_activeVersion;
}

void MeshRenderer::Deactivated() {
    std::erase(ActiveRenderers(), this);
    ++g_activeVersion;
}

}  // namespace tessera::engine
