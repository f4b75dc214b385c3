#pragma once
// What the level play screen needs of the puzzle side to start a level: whether a saved puzzle
// waits at a difficulty, paying for a new puzzle, the energy screen when that fails, and handing
// the level to the puzzle scene. The game host binds the puzzle side's implementation; the menus
// never see the board itself.
#include "levels/LevelModel.h"
#include "puzzle/types/Difficult.h"

namespace tessera::menus {

class IPuzzleLauncher {
public:
    virtual ~IPuzzleLauncher() = default;

    // A saved puzzle of the level at the difficulty exists (playing it continues it for free).
    virtual bool IsSaved(const levels::LevelModel& level, puzzle::Difficult difficult) const = 0;
    // Takes the play cost of a new puzzle; false when the energy does not suffice.
    virtual bool TrySpendEnergy() = 0;
    // Shows the energy screen in its need-energy form.
    virtual void ShowNeedEnergy() = 0;
    // Builds the level's puzzle at the difficulty and shows it; a saved puzzle is restored there.
    virtual void StartPuzzle(levels::LevelModel& level, puzzle::Difficult difficult) = 0;
};

}  // namespace tessera::menus
