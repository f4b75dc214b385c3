#pragma once
// The connectors on the four sides of one piece, as the piece generator sees them: the same sides,
// values and quarter turn as the game's puzzle model, kept here so the tool stands on its own.
#include <array>
#include <string>
#include <string_view>

namespace tessera::tools {

enum class Side { Up = 0, Left = 1, Down = 2, Right = 3 };
enum class Connector { In = 0, Out = 1, None = 2 };

inline constexpr std::array<Side, 4> AllSides{Side::Up, Side::Left, Side::Down, Side::Right};
inline constexpr std::array<Connector, 3> AllConnectors{Connector::In, Connector::Out, Connector::None};

// "In", "Out", "None": the written form of the design data.
std::string_view ConnectorName(Connector connector);

class PiecePattern {
public:
    PiecePattern() = default;
    PiecePattern(Connector up, Connector left, Connector down, Connector right);
    // Four letters in side order Up, Left, Down, Right: 'i' In, 'o' Out, 'n' None ("nnnn", "ioon").
    static PiecePattern FromCode(std::string_view code);

    Connector Get(Side side) const { return _sides[static_cast<std::size_t>(side)]; }
    void Set(Side side, Connector connector) { _sides[static_cast<std::size_t>(side)] = connector; }

    // A quarter turn counter-clockwise (y up): every connector moves one side forward in the order
    // Up -> Left -> Down -> Right -> Up, so the new Up is the old Right.
    PiecePattern Rotate() const;
    PiecePattern Rotated(int quarterTurns) const;

    std::string Code() const;
    // 0..80, with the sides as base-3 digits (Up most significant).
    int Index() const;

    bool operator==(const PiecePattern& other) const = default;

private:
    std::array<Connector, 4> _sides{Connector::None, Connector::None, Connector::None, Connector::None};
};

}  // namespace tessera::tools
