#pragma once
// The generator's working cell: its connectors and whether they are final. Never stored.
#include "puzzle/types/PuzzleItemConnectors.h"

namespace tessera::puzzle {

struct PuzzleGeneratorItem {
    bool Generate = false;
    PuzzleItemConnectors Connectors;  // all In until generated
};

}  // namespace tessera::puzzle
