/*
 * Keeps a piece's four connectors in one array indexed by Side, and turns, spells and numbers
 * them. FromCode, Code and Index all walk that array in the same order, so the values of Side fix
 * the letter positions and digit weights. Changing that order changes every code and index.
 */
#include "tools/piecegen/PiecePattern.h"

#include <stdexcept>

namespace tessera::tools {

std::string_view ConnectorName(Connector connector) {
    switch (connector) {
        case Connector::In:
            return "In";
        case Connector::Out:
            return "Out";
        case Connector::None:
            return "None";
    }
    throw std::invalid_argument("ConnectorName(): not a connector");
}

PiecePattern::PiecePattern(Connector up, Connector left, Connector down, Connector right)
    : _sides{up, left, down, right} {}

PiecePattern PiecePattern::FromCode(std::string_view code) {
    if (code.size() != 4) {
        throw std::invalid_argument("PiecePattern::FromCode(): needs four letters, got \"" +
                                    std::string(code) + "\"");
    }
    PiecePattern pattern;
    for (std::size_t i = 0; i < 4; ++i) {
        switch (code[i]) {
            case 'i':
                pattern._sides[i] = Connector::In;
                break;
            case 'o':
                pattern._sides[i] = Connector::Out;
                break;
            case 'n':
                pattern._sides[i] = Connector::None;
                break;
            default:
                throw std::invalid_argument("PiecePattern::FromCode(): unknown letter in \"" +
                                            std::string(code) + "\"");
        }
    }
    return pattern;
}

PiecePattern PiecePattern::Rotate() const {
    // Arguments follow the constructor's order of up, left, down, right: "ioon" becomes "nioo".
    return {Get(Side::Right), Get(Side::Up), Get(Side::Left), Get(Side::Down)};
}

PiecePattern PiecePattern::Rotated(int quarterTurns) const {
    PiecePattern result = *this;
    // Brings negative and large turns into 0 to 3: -1 becomes 3, and 5 becomes 1.
    for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i) {
        result = result.Rotate();
    }
    return result;
}

std::string PiecePattern::Code() const {
    std::string code;
    for (Connector connector : _sides) {
        code += connector == Connector::In ? 'i' : connector == Connector::Out ? 'o' : 'n';
    }
    return code;
}

int PiecePattern::Index() const {
    int index = 0;
    for (Connector connector : _sides) {
        // Relies on the Connector values being 0 to 2: "ioon" gives 0, 1, 4, then 14.
        index = index * 3 + static_cast<int>(connector);
    }
    return index;
}

}  // namespace tessera::tools
