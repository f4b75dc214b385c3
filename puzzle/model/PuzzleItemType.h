#pragma once
// One piece shape: a preset of the design data at one rotation, with its turned connectors and the
// preset's mesh (shared by every rotation; the piece view turns it on screen).
#include <cstdint>

#include "core/balance/PuzzleItemTypePresetDef.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ResourceHandle.h"
#include "puzzle/types/PuzzleItemConnectors.h"
#include "puzzle/types/PuzzleItemTypeKey.h"

namespace tessera::puzzle {

class PuzzleItemType {
public:
    static constexpr const char* PuzzleMeshPath = "Meshes/Puzzle/";

    // Loads the mesh through the current resource cache; a mesh that cannot be loaded leaves the
    // shape without one.
    PuzzleItemType(const core::PuzzleItemTypePresetDef& preset, std::int32_t rotation);

    // Owned by the design data.
    const core::PuzzleItemTypePresetDef& Def() const { return *_def; }
    std::int32_t Rotation() const { return _rotation; }
    // The preset's connectors after Rotation quarter turns.
    const PuzzleItemConnectors& Connectors() const { return _connectors; }
    // Null when the mesh could not be loaded.
    engine::Mesh* Mesh() const { return _mesh.Get(); }
    const engine::ResourceHandle<engine::Mesh>& MeshHandle() const { return _mesh; }
    PuzzleItemTypeKey Key() const { return {_def->Id, _rotation}; }

private:
    const core::PuzzleItemTypePresetDef* _def;
    std::int32_t _rotation;
    PuzzleItemConnectors _connectors;
    engine::ResourceHandle<engine::Mesh> _mesh;
};

}  // namespace tessera::puzzle
