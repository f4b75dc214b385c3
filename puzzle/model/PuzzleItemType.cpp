#include "puzzle/model/PuzzleItemType.h"

#include <string>

#include "engine/scene/ResourceCache.h"

namespace tessera::puzzle {

PuzzleItemType::PuzzleItemType(const core::PuzzleItemTypePresetDef& preset, std::int32_t rotation)
    : _def(&preset), _rotation(rotation), _connectors(preset.GetConnections()) {
    _mesh = engine::ResourceCache::Current().TryLoad<engine::Mesh>(std::string(PuzzleMeshPath) + preset.Mesh);
    for (std::int32_t turn = 0; turn < rotation; ++turn) {
        _connectors = _connectors.Rotate();
    }
}

}  // namespace tessera::puzzle
