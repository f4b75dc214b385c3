/*
 * Derives a shape's connectors by turning the preset's own, and fetches its mesh on demand.
 */
#include "puzzle/model/PuzzleItemType.h"

#include <string>

#include "engine/scene/ResourceCache.h"

namespace tessera::puzzle {

// Only the preset's address is kept, so the design data must outlive the shape.
PuzzleItemType::PuzzleItemType(const core::PuzzleItemTypePresetDef& preset, std::int32_t rotation)
    : _def(&preset), _rotation(rotation), _connectors(preset.GetConnections()) {
    for (std::int32_t turn = 0; turn < rotation; ++turn) {
        _connectors = _connectors.Rotate();
    }
}

const engine::ResourceHandle<engine::Mesh>& PuzzleItemType::MeshHandle() const {
    if (!_meshLoaded) {
        // Set before the load so that a failed one is not tried again.
        _meshLoaded = true;
        _mesh = engine::ResourceCache::Current().TryLoad<engine::Mesh>(std::string(PuzzleMeshPath) + _def->Mesh);
    }
    return _mesh;
}

}  // namespace tessera::puzzle
