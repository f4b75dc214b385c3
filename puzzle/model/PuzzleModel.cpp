/*
 * Builds a puzzle by filling the model's generator from the application's container and then
 * drawing a structure for the grid. Both constructors share that path; they differ in whether the
 * grid is remembered, and SaveId depends on this.
 */
#include "puzzle/model/PuzzleModel.h"

#include <string>

#include "core/di/AppKernel.h"
#include "engine/runtime/Errors.h"

namespace tessera::puzzle {

namespace {

template <class T>
void FillFromKernel(T& object, const char* who) {
    core::AppKernel* kernel = core::AppKernel::Kernel();
    if (kernel == nullptr) {
        throw engine::MissingObjectError(std::string(who) + ": no application kernel exists");
    }
    kernel->Container().ResolveAll(object);
}

}  // namespace

// Delegates with the level's own size, then forgets the grid so that SaveId returns the plain
// level id. SizeOf runs first, so a bad difficulty throws before anything is injected or
// generated.
PuzzleModel::PuzzleModel(levels::LevelModel& levelModel, puzzle::Difficult difficult)
    : PuzzleModel(levelModel, difficult, SizeOf(levelModel.Def(), difficult)) {
    _grid.reset();
}

PuzzleModel::PuzzleModel(levels::LevelModel& levelModel, puzzle::Difficult difficult, engine::Vector2Int grid)
    : Difficult(difficult), _levelModel(&levelModel), _grid(grid) {
    FillFromKernel(*this, "PuzzleModel");
    const engine::Vector2Int size = grid;
    if (_structGenerator == nullptr) {
        throw engine::MissingObjectError("PuzzleModel: no PuzzleStructGenerator is registered");
    }
    Struct = _structGenerator->Generate(size);
}

std::string PuzzleModel::SaveId() const {
    const std::string& id = _levelModel->Def().Id;
    // A given grid of 6 columns and 4 rows adds "@6x4" to the level's id.
    return _grid ? id + "@" + std::to_string(_grid->x) + "x" + std::to_string(_grid->y) : id;
}

engine::Vector2Int PuzzleModel::SizeOf(const core::LevelDef& def, puzzle::Difficult difficult) {
    switch (difficult) {
        case Difficult::Easy:
            return def.SizeEasy();
        case Difficult::Medium:
            return def.SizeMedium();
        case Difficult::Hard:
            return def.SizeHard();
    }
    // Reached only by a value cast from outside the enumeration.
    throw engine::ArgumentOutOfRangeError("", std::to_string(static_cast<int>(difficult)),
                                          "Specified argument was out of the range of valid values.");
}

}  // namespace tessera::puzzle
