#pragma once
// The game's design data: piece shape presets, levels and categories (and, from the base, the text
// table). Loaded once at start-up, read-only afterwards; each list is absent until then.
#include <optional>
#include <vector>

#include "core/balance/BalanceDefinition.h"
#include "core/balance/CategoryDef.h"
#include "core/balance/LevelDef.h"
#include "core/balance/PuzzleItemTypePresetDef.h"

namespace tessera::core {

class PuzzleBalance : public BalanceDefinition {
public:
    std::optional<std::vector<PuzzleItemTypePresetDef>> PuzzleItems;
    std::optional<std::vector<LevelDef>> Levels;
    std::optional<std::vector<CategoryDef>> Category;

protected:
    std::vector<BalanceSource> Sources() override;
};

}  // namespace tessera::core
