#pragma once
#include <string>

#include "puzzle/types/PuzzleConnector.h"

namespace tessera::puzzle {

class PuzzleConnectionUtils {
public:
    // In <-> Out. A straight side has no complement: None (or any other value) fails ("connector").
    static PuzzleConnector Flip(PuzzleConnector connector);
    // "In", "Out", "None"; the number itself for any other value.
    static std::string Name(PuzzleConnector connector);
};

}  // namespace tessera::puzzle
