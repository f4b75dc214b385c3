/*
 * Reduces the 81 connector patterns to one preset per family of quarter turns and expands presets
 * back into shapes. Build() walks the pattern indices and ticks off each family as a whole, so its
 * later members are skipped. Expand() and ToJson() both work from such a list, in which Rotation
 * is the last turn to use, not a count.
 */
#include "tools/piecegen/PresetCatalogue.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tessera::tools {

namespace {
// Reads the index as four base-3 digits, the last side being the lowest: 5 is 0012, giving sides
// 0, 0, 1, 2. Must stay the inverse of PiecePattern::Index(), which Build() uses to mark patterns.
PiecePattern PatternOfIndex(int index) {
    std::array<Connector, 4> sides{};
    for (int i = 3; i >= 0; --i) {
        sides[static_cast<std::size_t>(i)] = static_cast<Connector>(index % 3);
        index /= 3;
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

// The number of distinct quarter turns of a pattern: 1, 2 or 4. Generating more rotations than
// this would enter the same pattern twice.
int DistinctTurns(const PiecePattern& pattern) {
    for (int turns = 1; turns < 4; ++turns) {
        if (pattern.Rotated(turns) == pattern) {
            return turns;
        }
    }
    return 4;
}

PiecePreset MakePreset(const PiecePattern& pattern) {
    return {pattern.Code(), pattern.Code(), pattern, DistinctTurns(pattern) - 1};
}
}  // namespace

std::vector<PiecePreset> PresetCatalogue::Build() {
    const PiecePattern noConnectors = PiecePattern::FromCode("nnnn");
    std::vector<PiecePreset> presets{MakePreset(noConnectors)};
    std::array<bool, 81> covered{};
    // Already in the list as its first entry, so the loop must not add it again.
    covered[static_cast<std::size_t>(noConnectors.Index())] = true;
    for (int index = 0; index < 81; ++index) {
        if (covered[static_cast<std::size_t>(index)]) {
            continue;
        }
        const PiecePreset preset = MakePreset(PatternOfIndex(index));
        for (int r = 0; r <= preset.Rotation; ++r) {
            covered[static_cast<std::size_t>(preset.Pattern.Rotated(r).Index())] = true;
        }
        presets.push_back(preset);
    }
    return presets;
}

std::vector<PieceShape> PresetCatalogue::Expand(const std::vector<PiecePreset>& presets) {
    std::vector<PieceShape> shapes;
    for (const auto& preset : presets) {
        for (int r = 0; r <= preset.Rotation; ++r) {
            // Points into the caller's vector, so presets must outlive the shapes and not be
            // resized meanwhile.
            shapes.push_back({&preset, r, preset.Pattern.Rotated(r)});
        }
    }
    return shapes;
}

std::string PresetCatalogue::ToJson(const std::vector<PiecePreset>& presets) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& preset : presets) {
        nlohmann::ordered_json item;
        item["Id"] = preset.Id;
        item["Mesh"] = preset.Mesh;
        for (Side side : AllSides) {
            // Indexed by the numeric value of Side, so the order must match that enum.
            static constexpr std::array<const char*, 4> names{"Up", "Left", "Down", "Right"};
            item[names[static_cast<std::size_t>(side)]] = ConnectorName(preset.Pattern.Get(side));
        }
        item["Rotation"] = preset.Rotation;
        array.push_back(std::move(item));
    }
    return array.dump(2) + "\n";
}

}  // namespace tessera::tools
