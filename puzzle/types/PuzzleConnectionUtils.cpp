/*
 * Swaps matching connectors and names them for messages.
 */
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
            // None leaves the switch to share the throw with values outside the enum; Name accepts
            // both, so the message can be built for either.
            break;
    }
    throw engine::ArgumentOutOfRangeError("connector", Name(connector));
}

std::string PuzzleConnectionUtils::Name(PuzzleConnector connector) {
    return engine::EnumDescription<PuzzleConnector>::NameOrNumber(connector);
}

}  // namespace tessera::puzzle
