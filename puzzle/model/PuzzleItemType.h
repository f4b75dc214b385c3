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

    // The mesh is loaded through the current resource cache when first asked for (a puzzle being
    // built), not with the catalogue at start-up; a mesh that cannot be loaded leaves the shape
    // without one.
    PuzzleItemType(const core::PuzzleItemTypePresetDef& preset, std::int32_t rotation);

    // Owned by the design data.
    const core::PuzzleItemTypePresetDef& Def() const { return *_def; }
    std::int32_t Rotation() const { return _rotation; }
    // The preset's connectors after Rotation quarter turns.
    const PuzzleItemConnectors& Connectors() const { return _connectors; }
    // Null when the mesh could not be loaded.
    engine::Mesh* Mesh() const { return MeshHandle().Get(); }
    const engine::ResourceHandle<engine::Mesh>& MeshHandle() const;
    PuzzleItemTypeKey Key() const { return {_def->Id, _rotation}; }

private:
    const core::PuzzleItemTypePresetDef* _def;
    std::int32_t _rotation;
    PuzzleItemConnectors _connectors;
    // Loaded on first use: the catalogue is made at start-up, its meshes needed only by a puzzle.
    mutable engine::ResourceHandle<engine::Mesh> _mesh;
    mutable bool _meshLoaded = false;
};

}  // namespace tessera::puzzle
