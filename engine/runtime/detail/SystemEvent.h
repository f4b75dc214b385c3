#pragma once
// An event as the system gave it, for the engine's own readers of the window's polled events
// (input, the debug overlay). Only engine sources include this; the game sees Input and notices.
#include <SDL.h>

namespace tessera::engine {

struct SystemEvent {
    SDL_Event Sdl{};
};

}  // namespace tessera::engine
