/*
 * Lists the sources that BalanceDefinition::Load reads, in this order, before it adds the text
 * table.
 */
#include "core/balance/PuzzleBalance.h"

#include "core/save/JsonCodec.h"

namespace tessera::core {

std::vector<BalanceSource> PuzzleBalance::Sources() {
    // Each source refers to the member itself, so it must not outlive this object.
    return {BalanceSource::Of("PuzzleItems", PuzzleItems), BalanceSource::Of("Levels", Levels),
            BalanceSource::Of("Category", Category)};
}

}  // namespace tessera::core
