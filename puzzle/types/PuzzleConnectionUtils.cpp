#include "puzzle/types/PuzzleConnectionUtils.h"

#include "engine/runtime/Errors.h"

namespace tessera::puzzle {

PuzzleConnector PuzzleConnectionUtils::Flip(PuzzleConnector connector) {
    switch (connector) {
        case PuzzleConnector::In:
            return PuzzleConnector::Out;
        case PuzzleConnector::Out:
            return PuzzleConnector::In;
        case PuzzleConnector::None:
            break;
    }
    throw engine::ArgumentOutOfRangeError("connector", Name(connector));
}

std::string PuzzleConnectionUtils::Name(PuzzleConnector connector) {
    switch (connector) {
        case PuzzleConnector::In:
            return "In";
        case PuzzleConnector::Out:
            return "Out";
        case PuzzleConnector::None:
            return "None";
    }
    return std::to_string(static_cast<std::int32_t>(connector));
}

}  // namespace tessera::puzzle
