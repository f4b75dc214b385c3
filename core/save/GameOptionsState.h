#pragma once
// The player's choice of the optional ways to play. Each is off until the player turns it on, so
// a new player gets the game as it always was.
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct GameOptionsState {
    // Time each puzzle and keep the best time of each level and difficulty.
    bool Timer = false;
    // The puzzle screen offers a small reference picture and a switch for the faint picture under
    // the board.
    bool Preview = false;
    // The faint picture under the board is shown (the switch above; on as the board always was).
    bool BoardPicture = true;
    // New puzzles deal their pieces turned by quarter turns, and the player turns them back.
    bool Rotation = false;

    // The switch for the board's picture is there only with the preview.
    bool ShowsBoardPicture() const { return !Preview || BoardPicture; }
};

template <>
struct JsonRecord<GameOptionsState> {
    static constexpr auto Fields() {
        using T = GameOptionsState;
        return std::make_tuple(JsonField("Timer", &T::Timer), JsonField("Preview", &T::Preview),
                               JsonField("BoardPicture", &T::BoardPicture),
                               JsonField("Rotation", &T::Rotation));
    }
};

}  // namespace tessera::core
