#pragma once
// The store's place in the game: registered at start-up on a scene object of its own, with no
// state and no operations yet (the game sells nothing).
#include "engine/scene/Component.h"

namespace tessera::services {

class StoreService : public engine::Component {};

}  // namespace tessera::services
