#pragma once
// One puzzle being played: its level, its difficulty and its structure. Made by whoever starts a
// level and handed to the puzzle scene; fills its generator from the application's container.
#include <optional>
#include <string>

#include "core/di/InjectMembers.h"
#include "levels/LevelModel.h"
#include "puzzle/types/Difficult.h"
#include "puzzle/types/PuzzleStruct.h"
#include "puzzle/model/PuzzleStructGenerator.h"

namespace tessera::puzzle {

class PuzzleModel {
    TESSERA_INJECT_MEMBERS(PuzzleModel, void, _structGenerator)

public:
    // Draws a structure of the level's size at this difficulty. A difficulty outside the
    // enumeration is an ArgumentOutOfRangeError; a pattern missing from the catalogue a
    // KeyNotFoundError. Either way no model is made.
    PuzzleModel(levels::LevelModel& levelModel, puzzle::Difficult difficult);
    // The same with the grid given instead of the level's (tests, benchmarks, bug reports). Such
    // a puzzle is saved under an identifier of its own, never over the level's normal save.
    PuzzleModel(levels::LevelModel& levelModel, puzzle::Difficult difficult, engine::Vector2Int grid);

    levels::LevelModel& LevelModel() const { return *_levelModel; }
    // The identifier its saved record goes under: the level's, with "@CxR" for a given grid.
    std::string SaveId() const;

    puzzle::Difficult Difficult;
    // Replaced by the stored structure when a saved puzzle is resumed.
    PuzzleStruct Struct;

    // The level's grid size at a difficulty.
    static engine::Vector2Int SizeOf(const core::LevelDef& def, puzzle::Difficult difficult);

private:
    core::Inject<PuzzleStructGenerator> _structGenerator;
    levels::LevelModel* _levelModel;
    std::optional<engine::Vector2Int> _grid;
};

}  // namespace tessera::puzzle
