#pragma once
// The piece shape presets: one authored mesh per family of connector patterns that are quarter
// turns of each other, with the highest rotation the catalogue should generate. Together the
// rotations cover all 81 patterns (In, Out or None on each side) exactly once, so every grid,
// one cell wide, one cell high or a single cell included, finds the shape of each of its cells.
#include <string>
#include <vector>

#include "tools/piecegen/PiecePattern.h"

namespace tessera::tools {

struct PiecePreset {
    std::string Id;    // the pattern's code as authored ("nnnn" for the piece without connectors)
    std::string Mesh;  // mesh name under "Meshes/Puzzle/"; the same as Id
    PiecePattern Pattern;
    int Rotation = 0;  // highest quarter turn to generate: 0, 1 or 3 depending on the symmetry
};

// One expanded shape: a preset turned by Rotation quarter turns.
struct PieceShape {
    const PiecePreset* Preset = nullptr;
    int Rotation = 0;
    PiecePattern Pattern;
};

class PresetCatalogue {
public:
    // "nnnn" first, then one preset per remaining rotation family in the order of its first pattern.
    static std::vector<PiecePreset> Build();
    // Every shape in catalogue order: by preset, then by rotation 0..Rotation.
    static std::vector<PieceShape> Expand(const std::vector<PiecePreset>& presets);
    // The design data form: a JSON array of {"Id", "Mesh", "Up", "Left", "Down", "Right", "Rotation"}
    // with connectors written by name.
    static std::string ToJson(const std::vector<PiecePreset>& presets);
};

}  // namespace tessera::tools
