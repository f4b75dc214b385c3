#pragma once
// The system's window behind a Window, for the engine's device-level code: the GL context made on
// it and the debug overlay's platform backend. Only engine sources include this.
#include <SDL.h>

namespace tessera::engine {

struct NativeWindow {
    SDL_Window* Sdl = nullptr;
};

}  // namespace tessera::engine
