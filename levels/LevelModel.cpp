/*
 * Links a design record and a saved state by pointers it does not own.
 */
#include "levels/LevelModel.h"

namespace tessera::levels {

LevelModel::LevelModel(const core::LevelDef& def, core::LevelState* state) : State(state), _def(&def) {}

void LevelModel::Complete() {
    EventLevelComplete.Invoke(*this);
}

}  // namespace tessera::levels
